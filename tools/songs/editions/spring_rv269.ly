% Antonio Vivaldi, The Four Seasons, Concerto No. 1 in E (Spring), RV 269, first movement: the
% solo violin, bars 1-17 and the pick-up as printed (the ritornello and the birds' song).
% From the Mutopia Project's LilyPond source ftp/VivaldiA/O8/spring/spring-lys/spring1.ly, typeset
% anonymously from the Performers' Facsimiles edition, licensed under the Creative Commons
% Attribution-ShareAlike 3.0 (Unported) licence (https://creativecommons.org/licenses/by-sa/3.0/);
% this extract (the notes as there, markings left out) is under the same licence.
\version "2.24.0"
solo = \relative e'' {
  \partial 8 e8 |
  gis8[ gis ] gis[ fis16 e ] b'4. b16 a |
  gis8[ gis ] gis[ fis16 e ] b'4. b16 a |
  gis8 a16 b a8 gis fis dis b e |
  gis8[ gis ] gis[ fis16 e ] b'4. b16 a |
  gis8[ gis ] gis[ fis16 e ] b'4. b16 a |
  gis8 a16 b a8 gis fis4 r8 e |
  b'8 a16 gis a8 b cis b4 e,8 |
  b' a16 gis a8 b cis b4 e,8 |
  cis' b4 a8 gis fis16 e fis4\trill |
  e4 r8 e b' a16 gis a8 b |
  cis b4 e,8 b' a16 gis a8 b |
  cis b4 e,8 cis' b4 a8 |
  gis fis16 e fis4\trill b4\mordent b\mordent |
  b\mordent b\mordent b\mordent b\mordent |
  b8 b b b b b b b |
  b b b b b b b cis16 dis |
  e dis cis b a gis fis e r2 |
}
\score {
  \new Staff { \key e \major \time 4/4 \solo }
  \midi { \tempo 4 = 120 }
}
