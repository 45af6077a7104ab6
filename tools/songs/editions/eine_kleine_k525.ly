% Wolfgang Amadeus Mozart, Eine kleine Nachtmusik, Serenade in G, K. 525, first movement:
% the first violin, bars 1-18 as printed.
% From the Mutopia Project's public-domain LilyPond source
% ftp/MozartWA/KV525/MozartWA-KV525/MozartWA-KV525-lys/01_allegro/violin1.ily (after Breitkopf &
% Härtel, 1883, typeset by Mike Blackstock); the notes as there, markings left out.
\version "2.24.0"
violinI = \relative d' {
    <g' b, d,>4 r8 d8 g4 r8 d8 |
    g8 d8 g8 b8 d4 r4 |
    c4 r8 a8 c4 r8 a8 |
    c8 a8 fis8 a8 d,4 r4 |
    <g b, d,>8 r8 g4. b8 ( a8 ) g8  |
    g8 ( fis8 ) fis4. a8 ( c8 ) fis,8 |
    a8 ( g8 ) g4. b8 ( a8 ) g8 |
    g8 ( fis8 ) fis4. a8 ( c8 ) fis,8 |
    g8 g8 \grace { g16 } fis8 ( e16 fis16 ) g8 g8 \grace { b16 } a8 ( g16 a16 ) |
    b8 b8 \grace { d16 } c8 ( b16 c16 ) d4 r4 |
    d,2 ( e2 ) |
    \grace { d16 ( } c4 ) c4 \grace { c16 ( } b4 ) b4 |
    \grace { b16 ( } a4 ) a4 g8 ( fis8 ) e8 fis8 |
    g8 r8 a8 r8 b8 r8 r4 |
    d2 ( e2 ) |
    d8 ( c8 ) c8 c8 c8 ( b8 ) b8 b8 |
    b8 ( a8 ) a8 a8 g8 ( fis8 e8 fis8 ) |
    <g g,>2 ~ <g g,>8 g16 ( fis32 g32 a8 fis8 ) |
}
\score {
  \new Staff { \key g \major \time 4/4 \violinI }
  \midi { \tempo 4 = 120 }
}
