% Edvard Grieg, Wedding Day at Troldhaugen, Lyric Pieces Op. 65 No. 6 (1896): the right hand of
% the march's first section, bars 1-20, as printed (fingerings, slurs and accents left out; the
% second statement, bars 11-20, an octave above the first, as there).
% From the Mutopia Project's public-domain LilyPond source ftp/GriegE/O65/troldhaugen/
% troldhaugen.ly, typeset by David Whipple from the Schirmer edition (1903, ed. Louis Oesterle);
% the notes as there.
\version "2.24.0"
upperA = \relative c'' {
  r4 <d,, a'>8 <d a'> <d a'>4 r4 |
  r4 <d a'>8 <d a'> <d a'>4 r8 \tuplet 3/2 { a''16 b a } |
  << { fis8( a) d fis e( d) fis, a } \\ { fis4 fis8 fis fis4 fis8 fis } >> |
  <fis a b>4 <fis a b>8 r16 <fis a b>16 <fis a b>4 <d fis>8 <d fis gis> |
  << { a'8( b) fis gis a8( b) fis gis } \\ { <d fis>4 <d fis>8 <d fis> <d fis>4 <d fis>8 <d fis> } >> |
  <d e a>4 <cis a'>8 r16 <cis a'>16 <cis a'>4 r8 \tuplet 3/2 { cis'16 d cis } |
  << { b8( d) g b a( g) b, d } \\ { b4 b8 b b4 <g b>8 <g b> } >> |
  <g b d fis>4 <g b d fis>8 r16 <g b d fis>16 <g b d fis>4 <g b>8 <g b cis> |
  << { d'8( e) b cis d( e) b cis } \\ { <g b>4 <g b>8 <g b> <g b>4 <g b>8 <g b> } >> |
  << { <g a d>4 <fis d'>8[ s16 <fis d'>16] <fis d'>4 r4 } \\ { s4 s8 << {g''16\rest } \\ { a,16\rest } >> s16 s2 } >> |
  r4 <d,, a'>8 <d a'> <d a'>4 r4 |
  r4 <d a'>8 <d a'> <d a'>4 r8 \tuplet 3/2 { a''16 b a } |
  << { fis8( a) d fis e( d) fis, a } \\ { fis4 fis8 fis8 fis4 fis8 fis } >> |
  <fis a b>4 <fis a b>8 r16 <fis a b>16 <fis a b>4 <d fis>8 <d fis gis> |
  << { a'8( b) fis gis a( b) fis gis } \\ { <d fis>4 <d fis>8 <d fis> <d fis>4 <d fis>8 <d fis> } >> |
  <d e a>4 <cis a'>8 r16 <cis a'>16 <cis a'>4 r8 \tuplet 3/2 { cis'16 d cis } |
  << { b8( d) g b a( g) b, d } \\ { b4 b8 b b4 g8 <g b> } >> |
  <g b d fis>4 <g b d fis>8 r16 <g b d fis>16 <g b d fis>4 <g b>8 <g b cis> |
  << { d'8( e) b cis d( e) b cis } \\ { <g b>4 <g b>8 <g b> <g b>4 <g b>8 <g b> } >> |
  <g a d>4 <fis d'>8 r16 <fis d'>16 <fis d'>4 r4 |
}
\score {
  \new Staff { \key d \major \upperA }
  \midi { \tempo 4 = 75 }
}
