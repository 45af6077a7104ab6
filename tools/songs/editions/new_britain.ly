% New Britain (the tune of "Amazing Grace"), American, as in Virginia Harmony (1831): the
% soprano's first two phrases, bars 0-7 as printed. From the Mutopia Project's public-domain
% LilyPond source ftp/Anonymous/new_britain/new_britain.ly ("New Britain (hymntune)", SATB,
% typeset by Steve Dunlop after the Cyber Hymnal, 2008); the notes as there. Its later bars
% are not used: there the held D of "me" is a single dotted half, so its third phrase starts
% a beat early, and that phrase is the shape-note books' older one.
\version "2.24.0"
\score {
  \new Staff {
    \time 3/4 \key g \major \partial 4
    d'4 g'2 b'8 g' b'2 a'4 g'2 e'4 d'2 d'4 g'2 b'8 g' b'2 a'4 d''2.
    \bar "|."
  }
  \midi { }
}
