% Franz Xaver Gruber, "Stille Nacht" (Silent Night) as a hymn tune in B-flat: the soprano, bars 1-12
% as printed. From the Mutopia Project's public-domain LilyPond source
% ftp/GruberFX/stille_nacht/stille_nacht.ly (typeset by Steve Dunlop after the Cyber Hymnal); the
% notes as there.
\version "2.24.0"
\score {
  \new Staff {
    \key bes \major
    \time 6/8
    f'8. g'16 f'8 d'4. | f'8. g'16 f'8 d'4. | c''4 c''8 a'4. | bes'4 bes'8 f'4. |
    g'4 g'8 bes'8. a'16 g'8 | f'8. g'16 f'8 d'4. | g'4 g'8 bes'8. a'16 g'8 | f'8. g'16 f'8 d'4. |
    c''4 c''8 ees''8. c''16 a'8 | bes'4. d''4. | bes'8. f'16 d'8 f'8. ees'16 c'8 | bes2. |
  }
  \midi { }
}
