% Scott Joplin, Bethena, A Concert Waltz (1905): the right hand of the waltz's first strain (16
% bars), both its voices, as printed.
% From the Mutopia Project's public-domain LilyPond source ftp/JoplinS/bethena/bethena-lys/
% partOne.ly, typeset by Magnus Lewis-Smith from the original edition; the notes as there,
% markings left out.
\version "2.24.0"
\include "english.ly"
partOneRHvI = \relative c'' {
    a8 g4 b8 a4 |
    a8 g4 b8 a4 |
    a8 c4 b8 a4 |
    g2. |
    e'8 a4 e8 g4 |
    b,8 e4 b8 d4 |
    g,8 b4 g8 b4 |
    a2. |
    a8 g4 b8 a4 |
    a8 g4 b8 a4 |
    a8 c4 b8 a4 |
    g2. |
    e'8 a4 e8 g4 |
    b,8 e4 b8 d( d,) |
    cs8( <g' b>4) c,8( <fs a>4) |
    g2( b4) |
}
partOneRHvII = \relative c' {
    <b d>2. |
    <cs g'> |
    <c fs>2 <c fs>4 |
    <b e>2. |
    c'2 c4 |
    g2 <g b>4 |
    cs,2 <cs g'>4 |
    <c fs>2. |
    <b d>2. |
    <cs g'> |
    <c fs>2 <c fs>4 |
    <b e>2. |
    c'2 c4 |
    g2 r4 |
    cs,4. c8 c4 |
    <b d>2. |
}
\score {
  \new Staff { \time 3/4 \key g \major << \partOneRHvI \\ \partOneRHvII >> }
  \midi { \tempo 4 = 112 }
}
