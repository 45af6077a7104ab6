% Johann Strauss II, An der schönen blauen Donau (The Blue Danube), Op. 314, waltz No. 1: the
% main theme in a piano reduction, the upper staff, bars 1-33 (and the pick-up) as printed.
% From the Mutopia Project's LilyPond source ftp/StraussJJ/O314/blue_danube/blue_danube.ly, by
% Nikos Kouremenos after Christian Mondrup's four-hand piano reduction (Werner Icking Music
% Archive), transposed there to C major (Strauss wrote it in D), licensed under the Creative
% Commons Attribution-ShareAlike 4.0 International licence
% (https://creativecommons.org/licenses/by-sa/4.0/); this extract (the notes as there, dynamics
% left out) is under the same licence.
\version "2.24.0"
upper =  {
  \relative c' {
    \context Voice = "upper" {
      \clef treble
      \time 3/4
      \key c \major

      % bar 1
      \partial 4
      \stemUp
      c4

      % bar 2
      \slurDown
      c( e g)

      % bar 3
      \stemNeutral
      g2 <e' g>4

      % bar 4
      <e g>2
      <c e>4

      % bar 5
      <c e>2
      c,4

      % bar 6
      c( e g)

      % bar 7
      g2 <f' g>4

      % bar 8
      <f g>2
      <b, f'>4

      % bar 9
      <b f'>2
      b,4

      % bar 10
      b( d a')

      % bar 11
      a2
      <f' a>4

      % bar 12
      <f a>2
      <b, f'>4

      % bar 13
      <b f'>2
      b,4

      % bar 14
      b( d a')

      % bar 15
      a2
      <e' a>4

      % bar 16
      <e a>2
      <c e>4

      % bar 17
      <c e>2
      c,4

      % bar 18
      c( e g)

      % bar 19
      c2
      <g' c>4

      % bar 20
      <g c>2
      <e g>4

      % bar 21
      <e g>2
      c,4

      % bar 22
      c( e g)

      % bar 23
      c2
      <a' c>4

      % bar 24
      <a c>2
      <f a>4

      % bar 25
      <f a>2
      d,4

      % bar 26
      d( f a)

      % bar 27
      a2.~

      % bar 28
      a4
      fis( g)

      % bar 29
      e'2. ~

      % bar 30
      e4
      \stemDown \slurUp
      c( \stemUp e,)
      \stemNeutral
      \slurNeutral

      % bar 31
      e2( d4)

      % bar 32
      a'2( g4)

      % bar 33
      c,4.( c'8->) c4->

      % bar 34 (finish)
      c4-> r2 \bar "|."
    }
  }
}

\score {
  \new Staff { \upper }
  \midi { \tempo 4 = 120 }
}
