% Lowell Mason, Nearer, My God, to Thee (the hymn tune "Bethany", 1856): the soprano, bars 1-16 as
% printed. From the Mutopia Project's public-domain LilyPond source ftp/MasonL/nmgtt/nmgtt.ly
% (typeset by Ross Uber after S. Brainard's Sons, Cleveland, 1883), brought to this LilyPond version
% by convert-ly; the notes as there.
\version "2.24.0"
global= {
       \time 4/4
       \key g \major
     }
     Soprano = \new Voice { \relative c''{
       

       b2 a4. g8 g4. e8 e2 d g4 b a2. r4 b2 a4. g8 g4. e8 e2 d4 g fis a g2. r4 d'2 e4. d8 d4 b d2 d e4. d8 d4 b a2 b a4. g8 g4. e8 e2 d4 g fis a g1

     \bar "|." }}
\score { \new Staff << \global \Soprano >> \midi { } }
