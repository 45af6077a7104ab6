% Wolfgang Amadeus Mozart, Piano Sonata in A, K. 331, third movement (Rondo alla turca): the right
% hand, bars 1-24 with their repeats as played (A A, B A', B A').
% From the Mutopia Project's public-domain LilyPond source
% ftp/MozartWA/KV331/KV331_3_RondoAllaTurca/KV331_3_RondoAllaTurca-lys/KV331_3_RondoAllaTurcaNotes.ly
% (typeset by Rune Zedeler and Chris Sawer from the edition on IMSLP); the notes as there, markings
% and fingerings left out.
\version "2.24.0"
\include "deutsch.ly"
righta = \transpose c c'' {
  h,16( a, gis, a, |
  c8) r d16( c h, c |
  e8) r f16( e dis e |
  h a gis a h a gis a |
  c'4) a8 c' |
  \grace { g!32[( a)] } h8 <fis a> <e g> <fis a> |
  \grace { g32[( a)] } h8 <fis a> <e g> <fis a> |
  \grace { g32[( a)] } h8 <fis a> <e g> <dis fis> |
  e4
}
rightaa = \transpose c c'' {
  h,16( a, gis, a, |
  c8) r d16( c h, c |
  e8) r f16( e dis e |
  h a gis a h a gis a |
  c'4*1/2) s8 a8 h |
  c' h a  gis a e f d |
  c4 h,8.( a,32 h, |
  a,4)
}
rightb = \transpose c c'' {
  <c e>8[ <d! f!>] |
  <e g> <e g> a16( g f e) |
  << { d4 } \\ { h,8( g,) } >> <c e>8 <d! f!> |
  <e g> <e g> a16( g f e) |
  <h, d>4 <a, c>8 <h, d> |
  <c e> <c e> f16( e d c) |
  << { h,4 } \\ { gis,8( e,) } >> <a, c>8 <h, d> |
  <c e> <c e> f16( e d c) |
  <gis, h,>4
}
\score {
  \unfoldRepeats {
    \new Staff { \key a \minor \time 2/4 \partial 4
      \repeat volta 2 { \righta }
      \repeat volta 2 { \rightb \rightaa } }
  }
  \midi { \tempo 4 = 120 }
}
