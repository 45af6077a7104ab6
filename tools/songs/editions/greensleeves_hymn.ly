% Greensleeves, English traditional (16th century), as the hymn tune of "What Child Is This":
% the soprano, bars 0-16 as printed. From the Mutopia Project's public-domain LilyPond source
% ftp/Traditional/greensleeves/greensleeves.ly ("Greensleeves (hymntune)", SATB, typeset by
% Steve Dunlop after the Cyber Hymnal, crosschecked by him against other sources, 2008); the
% notes as there. The second refrain's C natural (bar 13) is as printed.
\version "2.24.0"
\score {
  \new Staff {
    \time 6/8 \key g \major \partial 8
    e'8 g'4 a'8 b'8. c''16 b'8 a'4 fis'8 d'8. e'16 fis'8 g'4 e'8 e'8. dis'16 e'8 fis'4. b4
    e'8 g'4 a'8 b'8. c''16 b'8 a'4 fis'8 d'8. e'16 fis'8 g'8. fis'16 e'8 dis'8. cis'16 dis'8
    e'4. e'4 r8 d''4. d''8. cis''16 b'8 a'4 fis'8 d'8. e'16 fis'8 g'4 e'8 e'8. dis'16 e'8
    fis'4 dis'8 b4 r8 d''4. d''8. c''16 b'8 a'4 fis'8 d'8. e'16 fis'8 g'8. fis'16 e'8
    dis'8. cis'16 dis'8 e'4. e'4 r8
    \bar "|."
  }
  \midi { }
}
