% Muzio Clementi, Sonatina in C major, Op. 36 No. 1, first movement (Spiritoso): the right hand,
% bars 1-38 as printed (the repeats of bars 1-15 and 16-38 not written out).
% From the Mutopia Project's public-domain LilyPond source ftp/ClementiM/O36/sonatina-1/
% sonatina-1.ly, typeset by Brian D. Rude from the Sonatina Album (G. Schirmer, 1893); the notes
% as there.
\version "2.24.0"
upperfirst = \relative c'' {
    \clef treble \key c \major \time 2/2
    c4 e8 c g4 g |
    c e8 c g4 g' |
    f8 e d c b c b c |
    d c b a g4 r |
    c e8 c g4 g |
    e' g8 e c4 e8 c |
    d b c a b g a fis |
    g a b c d e fis g |
    a,4 a' a a |
    b,8 c d e fis g a b |
    c,4 c' c c |
    d,8 g b d c b a g |
    fis e g fis a g fis e |
    e d c b d c b a |
    g2 r |
    b4 d8 b g4 g |
    c ees8 c g4 g' |
    f d ees c |
    b8 c d b g4 g |
    g'8 g, g' g, g' g, g' g, |
    g' g, g' g, g' g, g' g, |
    d' ees f d f ees d c |
    <b g'>4 r r2 |
    c,4 e8 c g4 g |
    c e8 c g4 g' |
    f8 e d c b c b c |
    d c b a g4 r |
    c g8 c e4 e |
    e c8 e g4 c |
    <e, g> <d f> <c e> <b d> |
    c8 d e f g a b c |
    c,4 d' d d |
    e,8 f g a b c d e |
    f,4 f' f f |
    g,8 c e g f e d c |
    a' g f e d c b a |
    g a f g e f d e |
    c4 r r2 |
}
\score {
  \new Staff \upperfirst
  \midi { \tempo 4 = 150 }
}
