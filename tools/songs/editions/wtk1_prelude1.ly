% Johann Sebastian Bach, The Well-Tempered Clavier, Book I, Prelude No. 1 in C major, BWV 846: the
% right hand (the upper three notes of each broken chord), bars 1-19 as printed.
% From the Mutopia Project's public-domain LilyPond source ftp/BachJS/BWV846/wtk1-prelude1/wtk1-prelude1.ly
% (entered by Shay Rojansky, maintained by Tobias Erbsland); the notes as there, markings left out.
\version "2.24.0"
\score {
  \new Staff {
    \time 4/4
    r8 g'16 c''16 e''16 g'16 c''16 e''16 r8 g'16 c''16 e''16 g'16 c''16 e''16 |
    r8 a'16 d''16 f''16 a'16 d''16 f''16 r8 a'16 d''16 f''16 a'16 d''16 f''16 |
    r8 g'16 d''16 f''16 g'16 d''16 f''16 r8 g'16 d''16 f''16 g'16 d''16 f''16 |
    r8 g'16 c''16 e''16 g'16 c''16 e''16 r8 g'16 c''16 e''16 g'16 c''16 e''16 |
    r8 a'16 e''16 a''16 a'16 e''16 a''16 r8 a'16 e''16 a''16 a'16 e''16 a''16 |
    r8 ges'16 a'16 d''16 ges'16 a'16 d''16 r8 ges'16 a'16 d''16 ges'16 a'16 d''16 |
    r8 g'16 d''16 g''16 g'16 d''16 g''16 r8 g'16 d''16 g''16 g'16 d''16 g''16 |
    r8 e'16 g'16 c''16 e'16 g'16 c''16 r8 e'16 g'16 c''16 e'16 g'16 c''16 |
    r8 e'16 g'16 c''16 e'16 g'16 c''16 r8 e'16 g'16 c''16 e'16 g'16 c''16 |
    r8 d'16 ges'16 c''16 d'16 ges'16 c''16 r8 d'16 ges'16 c''16 d'16 ges'16 c''16 |
    r8 d'16 g'16 b'16 d'16 g'16 b'16 r8 d'16 g'16 b'16 d'16 g'16 b'16 |
    r8 e'16 g'16 des''16 e'16 g'16 des''16 r8 e'16 g'16 des''16 e'16 g'16 des''16 |
    r8 d'16 a'16 d''16 d'16 a'16 d''16 r8 d'16 a'16 d''16 d'16 a'16 d''16 |
    r8 d'16 f'16 b'16 d'16 f'16 b'16 r8 d'16 f'16 b'16 d'16 f'16 b'16 |
    r8 c'16 g'16 c''16 c'16 g'16 c''16 r8 c'16 g'16 c''16 c'16 g'16 c''16 |
    r8 a16 c'16 f'16 a16 c'16 f'16 r8 a16 c'16 f'16 a16 c'16 f'16 |
    r8 a16 c'16 f'16 a16 c'16 f'16 r8 a16 c'16 f'16 a16 c'16 f'16 |
    r8 g16 b16 f'16 g16 b16 f'16 r8 g16 b16 f'16 g16 b16 f'16 |
    r8 g16 c'16 e'16 g16 c'16 e'16 r8 g16 c'16 e'16 g16 c'16 e'16 |
  }
  \midi { }
}
