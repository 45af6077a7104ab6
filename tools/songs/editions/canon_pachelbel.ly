% Johann Pachelbel, Canon per 3 Violini e Basso (Canon in D): the first violin, bars 3-14 as
% printed (its first twelve bars; it rests in bars 1-2 while the bass states the ground).
% From the Mutopia Project's LilyPond source
% ftp/PachelbelJ/Canon_per_3_Violini_e_Basso/Canon_per_3_Violini_e_Basso-lys/violin_common.ily,
% typeset by Michael Fischer v. Mollard from the edition on IMSLP, licensed under the Creative
% Commons Attribution 4.0 International licence (https://creativecommons.org/licenses/by/4.0/);
% this extract (the notes as there, the rests of bars 1-2 kept, everything after bar 14 left out)
% is under the same licence.
\version "2.24.0"
violinOne = \relative c'' {
  R1*2
  fis4 e d cis |
  b a b cis |
  d cis b a |
  g fis g e |
  d8 fis a g fis d  fis e |
  d b d a' g b a g |
  fis d e cis' d fis a a, |
  b g a fis d d' d8. cis16 |
  d cis d d, cis a' e fis d d' cis b cis fis a b |
  g fis e g fis e d cis b a g fis e g fis e |
  d e fis g a e a g fis b a g a g fis e |
  d b b' cis d cis b a g fis e b' a b a g |
}
\score {
  \new Staff { \key d \major \time 4/4 \violinOne }
  \midi { \tempo 4 = 120 }
}
