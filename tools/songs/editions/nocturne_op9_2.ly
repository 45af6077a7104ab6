% Frédéric Chopin, Nocturne in E-flat major, Op. 9 No. 2: the right hand, bars 1-12 with the
% up-beat, as printed (fingerings, slurs, dynamics and the turn and trill signs left out; the grace
% notes of bars 7 and 8 kept).
% From the Mutopia Project's LilyPond source ftp/ChopinFF/O9/chopin_nocturne_op9_n2/
% chopin_nocturne_op9_n2.ly, typeset by Renato Biolcati Rinaldi from the G. Schirmer edition
% (New York, 1881). That source is licensed under the Creative Commons Attribution-ShareAlike 3.0
% (Unported) licence, http://creativecommons.org/licenses/by-sa/3.0; this extract, derived from
% it, is under the same licence, with the same attribution. The notes are Chopin's.
\version "2.24.0"
\include "english.ly"
upper = \relative c'' {
  \clef treble
  \key ef \major
  \time 12/8
  \tempo 8 = 132
  \partial 8
  bf8 |
  g'4.~ g8 f g f4. ef4 bf8 |
  g'4 c,8 c'4 g8 bf4. af4 g8 |
  f4. g4 d8 ef4. c |
  bf8 d' c bf16 af g af c, d ef4. r4 bf8 |
  g'4. f16 g f e f g f8 ef4~ ef16 f ef d ef f |
  g16 b, c df c f e af g df' c g bf!4. af4 g8 |
  f4. \grace { e16 f16 } g8 g d ef4. c |
  bf8 d' c bf16 af g af \acciaccatura af8 c,16 d ef4.~ ef8 d ef |
  f4. g4 f8 f4. c4. |
  ef8 ef ef ef d16 ef f16. ef32 ef4. bf |
  bf'4. a4 g8 <a, f'>4. <bf d> |
  <g ef'>4. <a d>8 <a c> <a d> <f bf> <fs b> <e b'> <e bf' c> <f a c> <af d> |
}
\score {
  \new Staff \upper
  \midi { }
}
