% Franz Liszt, Consolation No. 3 in D-flat major, S. 172: the right hand's tune, bars 1-18 as
% printed (the rests of bars 1-3 kept, so the bars keep their numbers).
% From the Mutopia Project's LilyPond source ftp/LisztF/S.172/liszt-consolation-no3/
% liszt-consolation-no3.ly, typeset by Ryan Prince from the first edition (Breitkopf & Härtel,
% 1850). That source is licensed under the Creative Commons Attribution 3.0 (Unported) licence,
% http://creativecommons.org/licenses/by/3.0; this extract is derived from it, with the same
% attribution. The notes are Liszt's.
\version "2.24.0"
\include "english.ly"
upper = \relative c'' {
    \time 4/4 \key df \major
    b1\rest |
    b1\rest |
    b2\rest b4\rest f' |
    f2 bf,8 c df f |
    f2~ f8 ef f ef |
    df2.~ df16 f df bf' |
    af4 b,\rest b\rest f' |
    f2 bf,8 c df f |
    f2~ f8 e af g |
    f2.~ f16 af f df' |
    c4 b,\rest b\rest af' |
    af2 d,8 ef f af |
    af2~ af8 bf, c d |
    ef f gf af a c4 bf8 |
    bf2~ bf8*4/6[ af df c e, f] |
    bf8*2/3[ af c,] df[ gf f] g,[ af bf] c[ df f] |
    f2~ f8 ef f ef |
    df4 b\rest b2\rest |
}
\score {
  \new Staff \upper
  \midi { \tempo 4 = 50 }
}
