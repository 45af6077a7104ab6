% Pop Goes the Weasel, English traditional dance tune: the tune as printed in Ryan's Mammoth
% Collection (Elias Howe, Boston, 1883), its two strains (each repeated in the print, written
% once here). From the ABC transcription "POP GOES THE WEASEL." (B: Coles pg. 24.6, the 1940
% reprint of Ryan's collection; transcribed by John B. Walsh, 2002) in the Ryan-Cole tunes
% collected at trillian.mit.edu/~jc/music/book/ryan-cole/, as kept in the repository
% slacy/sheetmusic (RyansMammothCollection/abc/PopGoesTheWeasel.abc); the notes as there.
\version "2.24.0"
\score {
  \new Staff {
    \time 6/8 \key g \major
    g'4 g'8 a'4 a'8 b'8 d'' b' g'4 r8 g'4 g'8 a'4 c''8 b'4. g'4 r8
    g'4 g'8 a'4 a'8 b'8 d'' b' g'4 r8 e''4. a'4 c''8 b'4. g'4 r8
    g''4. e''4 g''8 fis''8 a'' fis'' d''4. g''4 g''8 e''4 g''8 fis''4. d''4 b'8
    c''4 b'8 c''4 d''8 e''4 fis''8 g''4 r8 e''8 r4 a'4 c''8 b'4. g'4 r8
    \bar "|."
  }
  \midi { }
}
