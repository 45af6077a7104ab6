% Claude Joseph Rouget de Lisle, Chant de guerre pour l'Armée du Rhin (La Marseillaise, 1792): the
% voice, bars 1-28 with the pick-up, as printed. From the Mutopia Project's public-domain LilyPond
% source ftp/RougetdeLisleCJ/Marseillaise1792/Marseillaise1792.ly (typeset by Coyau after the first
% edition, Bignon, 1792); the notes as there.
\version "2.24.0"
global = {
  \key c \major
  \time 2/2
  \partial 2
}
melody = \relative c'' {
  \global
  \autoBeamOff
  r8\mf r16 g e8. g16
  c4 c d d
  g4.( f8) e r16 c e8. c16
  a4 f'2 d8. b16
  c2 r4 c8.\cresc d16
  e4 e e f8. e16
  e4 d8 r r4 d8.\f e16
  f4 f f g8. f16
  \appoggiatura f8 e2 r4 g8.\ff g16
  g4( e8.) c16 g'4 e8. c16
  g2 r8\p r16 g g8.\cresc g16
  b4. d8 f4. d8
  d[ c] c r r4 aes\f
  g c8. c16 c4 b8. c16
  d2 r4 d\p
  ees4.\cresc ees8 ees ees f g
  d2 r4 ees8\f d
  c4 c ees d8. c16
  c4 b8 r r4 r8 r16 g'\ff
  g2\<~ g8\! e c8. c16
  d2 r4 r8 r16 g
  g2~ g8 e c8. c16
  d2 r4 g,\p
  c2\< r4\! c
  e2\< r\!
  f\f g4 a
  b,2 r4 r8 r16 a'\ff
  g2~ g8 e f d
  c2 r2
  R1*6 r2 \bar "|."
}
\score { \new Staff \melody \midi { } }
