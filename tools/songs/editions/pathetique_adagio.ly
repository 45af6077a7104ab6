% Ludwig van Beethoven, Piano Sonata No. 8 in C minor, "Pathétique", Op. 13, second movement
% (Adagio cantabile): the tune (the upper staff's upper voice), bars 1-16 as printed.
% From the Mutopia Project's public-domain LilyPond source ftp/BeethovenLv/O13/pathetique-2/
% pathetique-2.ly, typeset by Chris Sawer from the Berners edition (1908, ed. A. Winterberger),
% written here in today's LilyPond syntax; the notes as there.
\version "2.24.0"
topmain = \relative c' {
  \key aes \major \time 2/4
  c4( bes | ees4. des8 | c8( ees aes bes) | ees,4.( e8 |
  f4) bes,8.( c32 des!) | ees!4( a, | des) c16( bes aes! g) | <bes g>4( aes8) s8 |
  c'4( bes | ees4. des8 | c8( ees aes bes) | ees,4.( e8 |
  f4) bes,8.( c32 des!) | ees!4( a, | des) c16( bes aes! g) | bes4( aes8) r16. c,32 |
}
\score {
  \new Staff \topmain
  \midi { \tempo 8 = 75 }
}
