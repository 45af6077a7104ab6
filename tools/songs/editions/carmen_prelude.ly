% Georges Bizet, Carmen, Prelude (piano reduction): the upper staff, bars 1-120 as printed, the
% repeat of bars 1-16 not written out (bars are numbered as printed); in bars 55-74 the melody
% alone (the lower voice's off-beat chords, the accompaniment, left out).
% From the Mutopia Project's LilyPond source ftp/BizetG/prelude/prelude.ly, typeset by Alex O'S
% from the Schirmer edition (1895). That source is licensed under the Creative Commons
% Attribution-ShareAlike 2.5 licence, http://creativecommons.org/licenses/by-sa/2.5; this
% extract, derived from it, is under the same licence, with the same attribution. The notes are
% Bizet's.
\version "2.24.0"
global = { \time 2/4 \key a \major }
upper = \relative c''' {
\clef treble
{
<a e cis a>8-. a16-. a-. a-. e-. d-. e-. |
a8-. a16-. a-. a-. b-. cis-. b-. |
a8-. a16-. a-. b-. a-. gis-. a-. | \slurDown
<<{b2(\startTrillSpan}{s4 s8 s16 \grace {ais16[\stopTrillSpan b])}}>> \slurUp |
<d! a! fis d!>8-. d16-. d-. d-. a-. g-. a-. |
d8-. d16-. d-. d-. e-. fis-. e-. |
d8-. d16-. cis-. b8-. b16-. a-. | \slurDown
<<{gis2(\startTrillSpan}{s4 s8 s16 \grace {fis16[\stopTrillSpan gis])}}>> \slurUp |
<a e cis a>8-. a16-. a-. a-. e-. d-. e-. |
a8-. a16-. a-. a-. b-. cis-. b-. |
a8-. a16-. a-. b-. a-. gis-. a-. | \slurDown
<<{b2(\startTrillSpan}{s4 s8 s16 \grace {ais16[\stopTrillSpan b])}}>> \slurUp |
<e c g e>8-. <e c>16-. <e c>-. <e c>( <d! g,>-.) <c e,>-. <d g,>-. |
<e c g e>8-. <e c>16-. <e c>-. <e c>( <d! g,>-.) <c e,>-. <d g,>-. |
<e e,>8-. e,16-. fis-. gis8-. e16-. cis'-. |
<b gis e d>4( <a e cis>8-.) r |
}
<cis, a>8[( <fis cis>8)-. <cis a>-. <b gis>]-. |
<a fis>8( <gis eis>16 <fis dis> <gis eis>8)-. cis,8-. |
<fis dis>[-. <gis eis>-. <a fis>-. <cis cis,>]-. |
<eis b>( <dis a>16 <eis b> <cis gis>8-.) cis,-. |
<cis' a>8[( <fis cis>8)-. <cis a>-. <b gis>]-. |
<a fis>8( <gis eis>16 <fis dis> <gis eis>8)-. cis,8-. |
<fis dis>[-. <gis eis>-. <a fis>-. <cis cis,>]-. |
<eis gis,>( <dis gis,>16 <eis gis,> <cis eis,>8) r |
<d! d,!>16 <d d,> <d d,>8-. <e! d e,!>16 <e d e,> <e d e,>8-. |
<fis d fis,>16 <fis d fis,> <fis d fis,>8-. <d d,>16 <d d,> <d d,>8-. |
r16 <cis' cis,>-.[ r <gis gis,>-.] r <cis cis,>-.[ r <d d,>-] |
r16 <cis cis,>-.[ r <gis gis,>-.] <cis cis,>8-. r |
<d, d,>16 <d d,> <d d,>8-. <e d e,>16 <e d e,> <e d e,>8-. |
<fis d fis,>16 <fis d fis,> <fis d fis,>8-. <d d,>16 <d d,> <d d,>8-. |
\repeat "tremolo" 8 { gis,32 gis'32 } |
\repeat "tremolo" 8 { gis,32 gis'32 } |
\repeat "tremolo" 8 { gis,32 gis'32 } |
\repeat "tremolo" 4 { gis,32 gis'32 } gis,8 <b! d! e gis> |
<a' e cis a>8-. a16-. a-. a-. e-. d-. e-. |
a8-. a16-. a-. a-. b-. cis-. b-. |
a8-. a16-. a-. b-. a-. gis-. a-. | \slurDown
<<{b2(\startTrillSpan}{s4 s8 s16 \grace {ais16[\stopTrillSpan b])}}>> \slurUp |
<d! a! fis d!>8-. d16-. d-. d-. a-. g-. a-. |
d8-. d16-. d-. d-. e-. fis-. e-. |
d8-. d16-. cis-. b8-. b16-. a-. | \slurDown
<<{gis2(\startTrillSpan}{s4 s8 s16 \grace {fis16[\stopTrillSpan gis])}}>> \slurUp |
<a e cis a>8-. a16-. a-. a-. e-. d-. e-. |
a8-. a16-. a-. a-. b-. cis-. b-. |
a8-. a16-. a-. b-. a-. gis-. a-. | \slurDown
<<{b2(\startTrillSpan}{s4 s8 s16 \grace {ais16[\stopTrillSpan b])}}>> \slurUp |
<e c g e>8-. <e c>16-. <e c>-. <e c>( <d! g,>-.) <c e,>-. <d g,>-. |
<e c g e>8-. <e c>16-. <e c>-. <e c>( <d! g,>-.) <c e,>-. <d g,>-. |
<e e,>8-. e,16-. fis-. gis8-. e16-. cis'-. |
<b gis e d>4( <a e cis>8-.) r |
<a, f>8-. r <a f>-. r |
<a f>8-. r <a f>-. r |
<a f>8-. r <a f>-. r |
<a f>8-. r <a f>-. r |
<<{ \phrasingSlurUp \dynamicUp
c4\(\p d8. c16 |
a4 a4 |
\acciaccatura {bes8} a8. g16 a8. bes16 |
a4~ a8\) r |
bes4\( g8. c16 |
a4~ a8\) r |
f4\( d8. g16 |
c,4~ c8\) r |
g'2\( |
g8[ d'8 c8 bes8] |
\acciaccatura {bes8} a8[ g8 a8 bes8] |
a4~ a8\) r |
e4\( a |
a gis8. b16 |
e2~\) |
e2~ |
e8\( \tupletDown \tuplet 3/2 {d16 e d} \tupletNeutral c8 d |
g,8 a bes4~\) |
bes8\( \tuplet 3/2 {a16 bes a} f8 d' |
c4~ c8\) r |
}\\{ s2*20 }>> \resetRelativeOctave d' \tupletDown
r8 \tuplet 3/2 {f16( g f} c8 bes'8 | \tupletNeutral
a4 <<{\appoggiatura {g16[ a]}}\\{<e c>8 r}>> |
<f c>8-.) c16[ d] e[ f g a] |
bes c d e f g <a f> <bes g> |
<c a f c>8-. r <d a f d>-.[ r16 <c c,>(] |
<a f c a>8)-. r <a f c a>8-. r | \slurUp
<<{\acciaccatura {bes8} \slurNeutral <a f c a>8-.[ r16 <g g,>]( <a f c a>8-.)[ r16 <bes bes,>]( |
<a a,>4)~ <a a,>8 r}\\{s2 | <f c>8 r <f c> r |}>>
<<{<bes f d bes>8 r <g e c g>8-.[ r16 <c c,>]( |
<a a,>4)~ <a a,>8 r}\\{s2 | <f c>8 r <f c> r |}>>
<<{<f c a f>8-. r <d b f d>8-.[ r16 <g g,>16(] |
c,4~) c8}\\{s2 | <g e>8-. r <g e>-. r |}>>
<g' g,>2\( |
<g g,>8[ <d' d,> <c c,> <bes bes,>] |
\acciaccatura {bes8} <a a,>[ <g g,> <a a,> <bes bes,>] |
<a a,>4.\) r8 |
<e e,>4\( <a a,> |
<a a,> <gis gis,>8. <b b,>16 |
\repeat "tremolo" 8 {e,32 e'32} |
\repeat "tremolo" 8 {eis,32 eis'32 } |
<gis gis,>16-.\) r16 \tuplet 3/2 {<fis fis,>16([ gis fis]} <eis eis,>8-.) <fis fis,>-. |
<b, b,>-. <cis cis,>-. <d d,>4-^ |
<d d,>16 r16 \tuplet 3/2 {cis16[( d cis} a8-.]) fis'-. |
e-. <cis, a e>16-.[ <cis a e>-.] <a e>8-. <fis' d a fis>-. |
<e cis a e>8-. \tuplet 3/2 {a16([ b a]} e8-.) d'8-. |
cis-. r <b gis e d>-. r |
<a e cis a>8-. a16-. a-. a-. e-. d-. e-. |
a8-. a16-. a-. a-. b-. cis-. b-. |
a8-. a16-. a-. b-. a-. gis-. a-. | \slurDown
<<{b2(\startTrillSpan}{s4 s8 s16 \grace {ais16[\stopTrillSpan b])}}>> \slurUp |
<d! a! fis d!>8-. d16-. d-. d-. a-. g-. a-. |
d8-. d16-. d-. d-. e-. fis-. e-. |
d8-. d16-. cis-. b8-. b16-. a-. | \slurDown
<<{gis2(\startTrillSpan}{s4 s8 s16 \grace {fis16[\stopTrillSpan gis])}}>> \slurUp |
<a e cis a>8-. a16-. a-. a-. e-. d-. e-. |
a8-. a16-. a-. a-. b-. cis-. b-. |
a8-. a16-. a-. b-. a-. gis-. a-. | \slurDown
<<{b2(\startTrillSpan}{s4 s8 s16 \grace {ais16[\stopTrillSpan b])}}>> \slurUp |
<e c g e>8-. <e c>16-. <e c>-. <e c>( <d! g,>-.) <c e,>-. <d g,>-. |
<e c g e>8-. <e c>16-. <e c>-. <e c>( <d! g,>-.) <c e,>-. <d g,>-. |
<e c>( <d! g,>-.) <c e,>-. <d g,>-. <e c>( <d! g,>-.) <c e,>-. <d g,>-. |
<e c>( <d! g,>-.) <c e,>-. <d g,>-. <e c>( <d! g,>-.) <c e,>-. <d g,>-. |
\repeat "tremolo" 8 {e,32 e'32} |
\repeat "tremolo" 4 {e,32 e'32} e,8 <gis b d e> |
<a cis e a>8-. r8 <a, a,>8 r8\fermata |
R2 | \bar "||"
}
\score {
  \new Staff { \global \upper }
  \midi { \tempo 4 = 116 }
}
