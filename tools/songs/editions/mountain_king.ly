% Edvard Grieg, "In the Hall of the Mountain King" (Peer Gynt Suite No. 1, Op. 46, No. 4) in the
% composer's piano arrangement: the upper staff's tune, bars 1-49 as printed (the chords struck
% under its held notes left out).
% From the Mutopia Project's public-domain LilyPond source
% ftp/GriegE/O46/Dans_l_antre_du_roi_de_la_montagne/Dans_l_antre_du_roi_de_la_montagne.ly (typeset
% by Coyau after The University Society, 1918); the notes as there, markings left out.
\version "2.24.0"
\score {
  \new Staff \relative c'' {
    \key b \minor
    \time 4/4

  <fis,, fis'>1
  b,,8 cis d e fis d fis4
  eis8 cis eis4 e8 c e4
  b8 cis d e fis d fis b
  a fis d fis a2
  b8 cis d e fis d fis4
  eis8 cis eis4 e8 c e4
  b8 cis d e fis d fis b
  a fis d fis <a, a'>2
  fis8 gis ais b cis ais cis4
  d8 ais d4 cis8 ais cis4
  fis,8 gis ais b cis ais cis4
  d8 ais d4 cis2
  fis8 gis ais b cis ais cis4
  d8 ais d4 cis8 ais cis4
  fis,8 gis ais b cis ais cis4
  d8 ais d4 <cis, cis'>2
  b,8 cis d e fis d fis4
  eis8 cis eis4 e8 c e4
  b8 cis d e fis d fis b
  a fis d fis a2
  b8 cis d e fis d fis4
  eis8 cis eis4 e8 c e4
  b8 cis d e fis d fis b
  a fis d fis <a, a'>2
  b'8 cis <fis, d'> e' fis d <fis, fis'>4
  eis'8 cis <eis, eis'>4 e'8  c <e, e'>4
  b'8 cis <fis, d'> e' fis d fis b
  a8 fis <a, d> fis' a2
  b8 cis d e fis d fis4
  eis8 cis eis4 e8 c e4
  b8 cis d e fis d fis b
  a fis d fis a2
  fis,8 gis ais b cis ais cis4
  d8 ais d4 cis8 ais cis4
  fis,8 gis ais b cis ais cis4
  d8 ais d4 cis2
  fis8 gis <fis ais> b cis ais <fis ais cis>4
  d'8 ais < fis ais d>4 cis'8 ais <fis ais cis>4
  fis8 gis <fis ais> b cis ais <fis ais cis>4
  d'8 ais <fis ais d>4  cis'2
  b,,8 cis <fis, d'> e' fis d <fis, fis'>4
  eis'8 cis <fis, eis'>4 e'8 c <fis, eis'>4
  b8 cis <fis, d'> e' fis d <b fis'> b'
  a fis <a, e'> fis'  a2
  b8 cis d e fis d fis4
  eis8 cis eis4 e8 c e4
  b8 cis d e fis d fis b
  fis d fis b b,2
  }
  \midi { }
}
