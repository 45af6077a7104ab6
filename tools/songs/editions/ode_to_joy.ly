% Ludwig van Beethoven, the "Freude" theme of Symphony No. 9, Op. 125, fourth movement, as the
% hymn tune "Ode to Joy" in G (8 7 8 7 D): the soprano, bars 1-16 as printed.
% From the Mutopia Project's public-domain LilyPond source ftp/BeethovenLv/ode/ode.ly (typeset by
% Peter Chubb); the notes as there, markings left out.
\version "2.24.0"
\score {
  \new Staff {
    \key g \major
    \time 4/4
    b'4 b' c'' d'' | d'' c'' b' a' | g' g' a' b' | b'4. a'8 a'2 |
    b'4 b' c'' d'' | d'' c'' b' a' | g' g' a' b' | a'4. g'8 g'2 |
    a'4 a' b' g' | a' b'8 c'' b'4 g' | a' b'8 c'' b'4 a' | g' a' d'2 |
    b'4 b' c'' d'' | d'' c'' b' a' | g' g' a' b' | a'4. g'8 g'2 |
  }
  \midi { }
}
