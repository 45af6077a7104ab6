% Antonín Dvořák, Symphony No. 9 in E minor "From the New World", Op. 95, second movement (Largo):
% the English horn's theme, bars 7-18 as printed, at sounding pitch (bars 1-6 left silent).
% From the Mutopia Project's LilyPond source ftp/DvorakA/O95/Sym9/Sym9-lys/woods.notesL.ily (the
% part oboeIImL), typeset by Keith OHara (2011) after the Simrock edition of 1894, licensed under the
% Creative Commons Attribution-ShareAlike 3.0 licence (http://creativecommons.org/licenses/by-sa/3.0);
% this extract is under the same licence. The notes as there, markings left out.
\version "2.24.0"
\score {
  \new Staff {
    \key des \major
    \time 4/4
    R1*6 |
    f'8. aes'16 aes'4 f'8. ees'16 des'4 |
    ees'8. f'16 aes'8. f'16 ees'2 |
    f'8. aes'16 aes'4 f'8. ees'16 des'4 |
    ees'8 f'8 ees'8. des'16 des'2 |
    bes'8. des''16 des''4 c''8 aes'8 bes'4 |
    bes'8 des''8 c''8 aes'8 bes'2 |
    bes'8. des''16 des''4 c''8 aes'8 bes'4 |
    bes'8 des''8 c''8 aes'8 bes'2 |
    f'8. aes'16 aes'4 f'8 ees'8 des'4 |
    ees'8. f'16 aes'8. f'16 ees'2 |
    f'8. aes'16 aes'4 des''8. ees''16 f''4 |
    ees''8. des''16 ees''8 bes'8 des''2 |
  }
  \midi { }
}
