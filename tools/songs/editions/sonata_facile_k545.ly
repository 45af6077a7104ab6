% Wolfgang Amadeus Mozart, Piano Sonata in C, K. 545, first movement: the right hand, bars 1-12 as
% printed.
% From the Mutopia Project's LilyPond source ftp/MozartWA/KV545/K545-1/K545-1.ly, typeset by
% Alejandro Sierra from the edition on IMSLP, licensed under the Creative Commons
% Attribution-ShareAlike 3.0 (Unported) licence (https://creativecommons.org/licenses/by-sa/3.0/);
% this extract (the notes as there, markings and fingerings left out) is under the same licence.
\version "2.24.0"
rightHand = {
 \relative c'' {
  c2( e4 g
  b,4. c16 d c4) r4
  a'2( g4 c
  g f8 e16 f e4) r4
  a,8( b16 c d e f g  a g f e d c b a
  g8 a16 b c d e f  g f e d c b a g
  f8 g16 a b c d e  f e d c b a g f
  e8 f16 g  a b c d  e d c b a g f e)
 }
  \relative c' {
    d8( e16 f  g a b cis    d a b cis d e f g
    a b c! b  a g f e  f g a g  f e d c! )
  }
  \relative c'' {
    b8( g') e c d( g) e c
    d4 <b d g> g r4
  }
}
\score {
  \new Staff { \key c \major \time 4/4 \rightHand }
  \midi { \tempo 4 = 120 }
}
