% Erik Satie, Gymnopédie No. 3 (1888): the upper voice, bars 1-60 as printed (with the inner chords
% it shares the staff with in bars 11 and 13). From the Mutopia Project's public-domain LilyPond
% source ftp/SatieE/gymnopedie_3/gymnopedie_3.ly (after the Dover edition), brought to this
% LilyPond version by convert-ly; the notes as there.
\version "2.24.0"
global =  {
  \key a \minor
  \time 3/4
}
top = \relative c''' {
  \dynamicUp
  \stemUp
  \slurUp
  R2.^\markup{\hspace #10 "Lent et grave"} |
  R2. |
  R2. |
  R2. |
  a2.( \p \< |
  g4 f e |
  d\! e \> f |
  e d  c\! |
  e2.) |
  g2( \<  g4\! |
  <<\context Voice = "othervoice" {\stemDown r4 <a, f>2 | s2.}
    { d2. \> ~ |  d2.\! } >> |
  <<  d2.) \context Voice = "othervoice" {\stemDown r4 <a f>2}>> |

  r4 c( f \< |
  g2 a4 |
  d,\! e f |
  b, \> a g |
  a2. |
  d,2.\! ~ |
  d2.) |
  e'2.( |
  f4 \< g  f\! |
  e \> d e ~ |
  e2. ~ |
  e4 d c |
  b c  b\! |
  a2.) |

  R2. |
  R2. |
  R2. |
  a'2.( |
  g4 f \< e |
  d e f |
  e  d\! c |
  e2. |
  g2 g4 |
  c, \> b a |
  b2 c4 |
  d2.\! |
  e2.) |

  R2. |
  R2. |
  g2( \< a4 |
  d, e f |
  b, a  g\! |
  a2. \> |
  d,2. ~ |
  d2.\!) |
  e'2.( |
  f4 \< g f |
  e d  e\! ~ |
  e2. ~ |
  e4 \> d c |
  b c b |
  a2.\!) |

  R2. |
  R2. |
  R2. |
  <c a e c>2. ~ |
  <c a e c>2. |
}
\score { \new Staff << \global \top >> \midi { } }
