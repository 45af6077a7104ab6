% The Irish Washerwoman, Irish traditional jig: the tune as printed in Ryan's Mammoth Collection
% (Elias Howe, Boston, 1883), both strains with their repeats written out and the pick-ups
% before each. From the ABC transcription "Irish Wash-Woman -- Jig" (B: Ryan's Mammoth
% Collection, contributed by Ray Davies) in the Ryan-Cole tunes collected at
% trillian.mit.edu/~jc/music/book/ryan-cole/, as kept in the repository slacy/sheetmusic
% (RyansMammothCollection/abc/IrishWashWomanJig.abc); the notes as there.
\version "2.24.0"
strainA = { b'8 g' g' d' g' g' b' g' b' d'' c'' b' c'' a' a' d' a' a' c'' a' c'' e'' d'' c''
            b' g' g' d' g' g' b' g' b' d'' c'' b' c'' b' c'' a' d'' c'' }
strainB = { b''8 g'' g'' d'' g'' g'' b'' g'' b'' b'' a'' g'' a'' fis'' fis'' d'' fis'' fis''
            fis'' d'' fis'' a'' g'' fis'' e'' g'' g'' d'' g'' g'' c'' g'' g'' b' g'' g''
            d'' c'' b' a' d'' c'' }
\score {
  \new Staff {
    \time 6/8 \key g \major \partial 8
    d''16 c''
    \strainA b'8 g' g' g'4 d''16 c''
    \strainA b'8 g' g' g'4 g''16 a''
    \strainB b'8 g' g' g'4 g''16 a''
    \strainB b'8 g' g' g'4.
    \bar "|."
  }
  \midi { }
}
