% Friedrich Burgmüller, L'Arabesque, 25 Etudes faciles Op. 100 No. 2: the right hand, bars 1-33 as
% printed (each section once, its two endings one after the other, as LilyPond plays an
% unfolded repeat's endings without the repeat).
% From the Mutopia Project's public-domain LilyPond source ftp/BurgmullerJFF/O100/25EF-02/
% 25EF-02.ly, typeset by Bas Wassink from the Collection Litolff; the notes as there, markings left
% out.
\version "2.24.0"
\include "nederlands.ly"
MD =  \relative c'' {
  r2
  r
  \repeat volta 2 {
  a16( b c b a8) r
  a16( b c d e8) r
  d16( e f g a8) r
  a16( b c d e8) r
  r e, e( f
  d) r d4 ~
  d8 g( d e
  }
  \alternative {
    {c8) r e4}
    {c4 c'8 r}
  }
  \repeat volta 2 {
  e,4.( b8
  c4.) a8(
  e'4. b8
  c4.) a8(
  a'4. e8
  f4. e8)(
  d c b a
  gis4 e'
  a,16) ( b c b a8) r
  a16( b c d e8) r
  d16( e f g a8) r
  a16( b c d e8) r
  r b, b( c
  a4 e' ~
  e8) b b( c
  }
  \alternative {
    { a2)}
    {a16( b c b a8) r}
  }
  d16( e f g a8) r
  a16( b c b a8) r
  d16( e f g a8) r
  e,,16( d c b a8) r
  <c' a'>2
}
\score {
  \new Staff { \key a \minor \time 2/4 \MD }
  \midi { \tempo 4 = 75 }
}
