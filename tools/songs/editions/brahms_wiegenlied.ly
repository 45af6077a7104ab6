% Johannes Brahms, Wiegenlied, Op. 49 No. 4: the voice, bars 1-18 as printed (the grace notes left
% out). From the Mutopia Project's public-domain LilyPond source
% ftp/BrahmsJ/O49/Wiegenlied/Wiegenlied-lys/Wiegenlied.ly (typeset by 森 章吾 after the score in
% Indiana University's Variations collection); the notes as there, markings left out.
\version "2.24.0"
\score {
  \new Staff \relative c'' {
  
  \key es \major
  \time 3/4
    \partial 8
    r8
    r2.
    r4 r4 g8 g
    bes4. g8 g4
    bes4 r4 g8[ bes]
    es4 d4. c8
    c4 bes f8[ g]
    as4 f f8[ g]
    as4 r4 f8[ as]
    d8[ c] bes4 d
    es4 r4 es,8 es8
    es'2 c8 as8
    bes2 g8 es8
    as4 bes c
    bes2 es,8 es
    es'2 c8 as
    bes2 g8 es
    as4 g4 f4
    es2 r4
  }
  \midi { }
}
