% Johann Sebastian Bach, Two-Part Invention No. 1 in C, BWV 772: the right hand, bars 1-22 as
% printed. From the Mutopia Project's LilyPond source ftp/BachJS/BWV772/bach-invention-01/bach-invention-01.ly,
% typeset by Jeff Covey (2006) from the Bach-Gesellschaft edition, licensed under the Creative Commons
% Attribution-ShareAlike 3.0 licence (http://creativecommons.org/licenses/by-sa/3.0); this extract
% is under the same licence. The notes as there, the ornaments and markings left out.
\version "2.24.0"
\score {
  \new Staff \relative c' {
    \time 4/4

   r16  c[ d e]   f[ d e c]  g'8[ c b c]              | % 1
   d16[ g, a b]  c[ a b g]  d'8[ g f g]               | % 2
   e16[ a g f]  e[ g f a]  g[ f e d]  c[ e d f]              | % 3
   e[ d c b]  a[ c b d]  c[ b a g]  fis[ a g b]              | % 4
   a8[ d,]  c'8.[ d16]  b[ a g fis]  e[ g fis a]    | % 5
   g[ b a c]  b[ d c e]  d[ b32 c d16 g]  b,8[ a16 g] | % 6
   g8 r r4 r16  g[ a b]  c[ a b g]                           | % 7
   fis8 r r4 r16  a[ b c]  d[ b c a]                  | % 8
   b8          r r4 r16  d[ c b]  a[ c b d]                  | % 9
   c8          r r4 r16  e[ d c]  b[ d cis e]                | % 10
   d8[ cis d e]  f[ a, b! cis]                               | % 11
   d[ fis, gis a]  b[ c] d4 ~                                | % 12
   d16[ e, fis gis]  a[ fis gis e]  e'[ d c e]  d[ c b d]    | % 13
   c[ a' gis b]  a[ e f d]  gis,[ f' e d]  c8[ b16 a]        | % 14
   a16[ a' g f]  e[ g f a] g2 ~                              | % 15
   g16[ e f g]   a[ f g e] f2 ~                              | % 16
   f16[ g f e]   d[ f e g] f2 ~                              | % 17
   f16[ d e f]   g[ e f d] e2 ~                              | % 18
   e16[ c d e]  f[ d e c]  d[ e f g]  a[ f g e]              | % 19
   f[   g a b]  c[ a b g]  c8[ g]  e[ d16 c]                 | % 20
   c[ bes a g]  f[ a g bes]  a[ b c e,]  d[ c' f, b]         | % 21
   <c g e>1                                | % 22
  }
  \midi { }
}
