% Antonín Dvořák, Symphony No. 9 in E minor, "From the New World", Op. 95, fourth movement: the
% tune of bars 10-37 as the score gives it, bars 10-25 in the third horn (in E; rendered at
% sounding pitch) and bars 26-37 in the first violins; bars 1-9 left empty so the bars keep the
% score's numbers. Dynamics and articulations left out.
% From the Mutopia Project's LilyPond source ftp/DvorakA/O95/Sym9/Sym9-lys/ (brass.notesF.ily,
% strings.notesF.ily), typeset by Keith OHara from the N. Simrock edition (1894). That source is
% licensed under the Creative Commons Attribution-ShareAlike 3.0 (Unported) licence,
% http://creativecommons.org/licenses/by-sa/3.0; this extract, derived from it, is under the same
% licence, with the same attribution. The notes are Dvořák's.
\version "2.24.0"
\include "english.ly"
tune = {
  \key e \minor
  R1*9
  \relative c'' {
    \transposition e
    c2 d4 ef | d4. c8 c2 |
    c2 bf4 g8 bf | c2. c4 | c2 d4 ef | d4. c8 c2 |
    c4 \tuplet 3/2 { ef8 c ef } g4 g, | c2 ~c8 r r4 |
    c2 d4 ef | d4. c8 c2 |
    c2 bf4 g8 bf | c2 r4 c4 | c2 d4 ef | d4. c8 c2 |
    c4 \tuplet 3/2 { ef8 c ef } g4 g, | c2 ~c8 r r4 |
  }
  \relative c''' {
    \transposition c'
    b2 c4 d | c4. b8 b2 | b2 a4 g8 a |
    \acciaccatura fs,8 <ds' b'>2. b'4 |
    b2 c4 d | c4. b8 b2 | b a4 g8 a |
    \acciaccatura fs,8 <ds' b'>2. b'4 |
    e2 fs4 g | fs4. e8 e2 | e2 d4 b8 d | e2. e4 |
  }
}
\score {
  \new Staff \tune
  \midi { \tempo 4 = 100 }
}
