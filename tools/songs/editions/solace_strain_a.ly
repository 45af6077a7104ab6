% Scott Joplin, Solace, A Mexican Serenade (1909): the right hand of the introduction (bars 1-4)
% and the first strain (bars 5-19, its first ending as bar 20 and its second as bar 21; the repeat
% not written out), as printed.
% From the Mutopia Project's public-domain LilyPond source ftp/JoplinS/solace/solace-lys/
% (intro.ly, partOne.ly), typeset by Magnus Lewis-Smith from the original edition (1909); the
% notes as there, markings left out.
\version "2.24.0"
\include "english.ly"
introRH = \relative c'' {
  c8.( d16) e( ds) e8 |
  g8.( a16) g8 a16( b) |
  c8.( ds,16) e( gs, a8) |
  a8( g4) c8 |
}
partOneRH = \relative b' {
  b16( bf a g~g gs a as) |
  b( <d f> <cs g'> <d f>)~<d f>( <cs g'> <d f> b) |
  c( b a g)~g( gs a b) |
  c( <e g> <ds a'> <e g>)~<e g>( <ds a'> <e g> cs) |
  d( f a <d f,>)~<d f,> f,( e d)~ |
  d <af d, c>8 <g d b>16~<g d b>8( d') |
  c16( e g <c e,>)~<c e,> e,( d c)~ |
  c <fs, c>8 <g e c>16~<g e c>8( c) |
  b16( bf a g~g gs a as) |
  b( <d f> <cs g'> <d f>)~<d f>( <cs g'> <d f> b) |
  c( b a g~g gs a b) |
  c( <e g> <ds a'> <e g>)~<e g>( <ds a'> <e g> bf) |
  a <a' f>8 <c a f c>16~<c a f c>( <b b,> <c c,> <d d,>) |
  <ds c a ds,>4->~<d c a d,>8( <af f c af>) |
  <g e c g>4~<g e c g>16 <d f d'>8( <e g e'>16) |
}
endingOneRH = \relative c'' { <c e c'>4 e16( d c8) | }
endingTwoRH = \relative c'' { <c e c'>8 e16( f) <g e>8 <gs e>-^ | }
\score {
  \new Staff { \time 2/4 \introRH \partOneRH \endingOneRH \endingTwoRH }
  \midi { \tempo 4 = 60 }
}
