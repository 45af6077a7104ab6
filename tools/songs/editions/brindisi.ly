% Giuseppe Verdi, La Traviata (1853), No. 2, Brindisi "Libiamo ne' lieti calici", in N. Toledo's
% piano transcription: the right hand as printed (fingerings kept). From the Mutopia Project's
% public-domain LilyPond source ftp/VerdiG/Traviata_02/Traviata_02.ly (typeset by Alberto Corella
% after the Nueva Biblioteca Musical Económica, 1857-1869), brought to this LilyPond version by
% convert-ly; the notes as there.
\version "2.24.0"
upper = \relative c'' {
    \clef treble
    \key bes \major
    \time 3/8
    R4.^\markup{\column {\line {\bold "Allegretto. ("\note {4} #1 \bold " = 69)"} " "}} |
    r8 r \once\override DynamicText.extra-offset = #'(-2.5 . 2) <f, f'>\f |
    <d'd'>4.-> ~ |
    <d d'>8 <f, f'>-. <d' d'>-. | % 1.1 - 4
    <d d'>8-. <f f,>-. <d d'>-. |
    \set fingeringOrientations = #'(left) \override DynamicLineSpanner.staff-padding = #3 \once\override PhrasingSlur.positions = #'(7.0 . 6.0)<d-1 d'-5>\(\<[ \grace {ees'16-4[_( d-5])} \set fingeringOrientations = #'(up) \once\override Fingering.avoid-slur = #'inside <cis-4 cis,>8 <d d,>]\) |
    <f f,>4.\!\>( ~ |
    \revert DynamicLineSpanner.staff-padding
    <f f,>8 <ees ees,> <d d,>)\! | % 1.2 - 8
    \once\override DynamicText.extra-offset = #'(0 . -2)
    <c c,>\ppp \acciaccatura {d8-5} <c-4 ees,-1>16 <b-3 d,-1> <c-4 ees,-1> <d-5 f,-1> |
    <c-4 ees,-1>8 \acciaccatura {d8-5} <c ees,>16( <b d,> <c ees,> <d f,>) |
    <c-5 ees,-2>4( <bes-4 d,-1>8) |
    f8-2 r <f f,>\f | % 1.3 - 12
    <d d'>4. ~ |
    <d d'>8 <f, f'>-. <d' d'>-. |
    <d d'>8-. <f f,>-. <d d'>-. |
    \override DynamicLineSpanner.staff-padding = #3 \once\override PhrasingSlur.positions = #'(7.0 . 6.0)<d d'>\(\<[ \grace {ees'16[_( d])} <cis cis,>8 <d d,>]\) | % 1.4 - 16
    <f f,>4.\!\>( ~ |
    \revert DynamicLineSpanner.staff-padding
    <f f,>8 <ees ees,> <d d,>)\! |
    \once\override DynamicText.extra-offset = #'(0 . -2)
    <c c,>\ppp \acciaccatura {d8} <c ees,>16 <b d,> <c ees,> <d f,> |
    <c ees,>8 \acciaccatura {d8} <c ees,>16( <b d,> <c ees,> <d f,>) |
    R4.^\markup{\musicglyph "scripts.ufermata"} |
    R4. | % 1.5 - 22
    \once\override TextScript.staff-padding = #2.0
    r8^\markup{\italic "con grazia. leggeriss."} r f,,-1 |
    d'4. ~ |
    d8 f,-. d'-. |
    d8-. f,-. d'-. |
    d8-3\([ \appoggiatura{ees16-4[ d-3]} cis8-2 d-3\)] | % 2.1 - 27
    f4.-5 ~ |
    f8\( ees d\) |
    c-2\pp \acciaccatura {d8-4} c16-3\( b c d\) |
    c8 \acciaccatura {d8} c16\( b c d\) | % 2.2 - 31
    c4-3\( bes8-2 |
    f8-1\) r f |
    d'4. ~ |
    d8-. f,-. d'-. |
    d8-. f,-. d'-. | % 2.3 - 36
    d8\([ \appoggiatura{ees16[ d]} cis8 d\)] |
    f4. ~ |
    f8\( ees d\) |
    c\pp \acciaccatura {d8} c16\( b c d\) |
    c8 \acciaccatura {d8} c16\( b c d\) | % 2.4 - 41
    bes!4 r8 |
    r r bes-2 |
    ees4-4 ees8-3 |
    ees-3 \acciaccatura {f8-4} ees16-3\( d ees f\) |
    ees4->( d8) | % 2.5 - 46
    \once\override TextScript.staff-padding = #2.0
    d4(^\markup{\italic "legato."} f,8-1) |
    c'4-3\p c8 |
    c8-3 \acciaccatura {d8-4} c16\( b c d\) |
    c4.( |
    bes8) r bes-2 | % 2.6 - 51
    ees4-4 ees8-3 |
    ees8 \acciaccatura {f8} ees16\( d ees f\) |
    ees4.( |
    d4)\( \override Fingering.avoid-slur = #'inside f8-4 |
    \set fingeringOrientations = #'(down) <a,-1>4 \revert Fingering.avoid-slur <a-3>8\) | % 3.1 - 56
    a8-3 \acciaccatura {bes8-4} a16-3\( gis a bes\) |
    a4.\< ~ |
    a8\( c-5 f,-1\)\! |
    d'4. ~ |
    d8 f,-. d'-. | % 3.2 - 61
    d8-. f,-. d'-. |
    d8\([ \appoggiatura{ees16[ d]} cis8 d\)] |
    \acciaccatura {g,8} g'4.-> ~ |
    g8\( \once\override Fingering.avoid-slur = #'inside f-4 ees\) |
    d8-2\ppp \acciaccatura {ees8-4} d16-3\( cis d ees\) | % 3.3 - 66
    c8-2 \acciaccatura {d8-4} c!16\( b c d\) |
    bes!8 <d bes' d>4\f\> ~ |
    <d bes' d>8\!\( <f aes f'> <ees g ees'>\) |
    <d f d'> \acciaccatura {ees'8} <d f,>16\p\( <cis e,> <d f,> <ees! g,>\) |
    <c! ees,!>8 \acciaccatura {d8} <c ees,>16\( <b d,> <c ees,> <d f,>\) | % 3.4 - 71
    <bes! d,>8 <d, bes' d>4\f\> ~ |
    <d bes' d>8\!\( <f aes f'> <ees g ees'>\) |
    <d f d'> \acciaccatura {ees'8} <d f,>16\( <cis e,> <d f,> <ees! g,>\) |
    <c! ees,!>8 \acciaccatura {d8} <c ees,>16\( <b d,> <c ees,> <d f,>\) |
    <bes! d,>8 <bes d f bes>-> r |
    r\fermata r f,8 | % 3.5 - 77
    d'4.\p ~ |
    d8 f,-. d'-. |
    d8-. f,-. d'-. |
    d8\([ \appoggiatura{ees16[ d]} cis8 d\)] |
    f4.-> ~ |
    f8\( ees d\) | % 4.1 - 83
    c\pp \acciaccatura {d8-4} c16-3\( b c d\) |
    c8 \acciaccatura {d8} c16\( b c d\) |
    c4\( bes8 |
    f8\) r f |
    d'4. ~ | % 4.2 - 88
    d8-. f,-. d'-. |
    d8-. f,-. d'-. |
    d8\([ \appoggiatura{ees16[ d]} cis8 d\)] |
    f4. ~ |
    f8\( ees d\) |
    c \acciaccatura {d8} c16\( b c d\) | % 4.3 - 94
    c8-.\( \acciaccatura {d8} c16 b c d\) |
    bes4 r8 |
    r r bes |
    ees4 ees8 |
    ees-.\( \acciaccatura {f8} ees16 d ees f\) | % 4.4 - 99
    ees4( d8) |
    d4( f,8) |
    c'4 c8 |
    c-. \acciaccatura {d8} c16\( b c d\) |
    c4.( |
    bes8) r bes | % 4.5 - 105
    ees4 ees8 |
    ees \acciaccatura {f8} ees16\( d ees f\) |
    ees4.( |
    d4)\( f8 |
    a,4 a8-3\) | % 4.6 - 110
    a8 \acciaccatura {bes8} a16\( gis a bes\) |
    a4.\< ~ |
    a8\! c( f,) |
    d'4. ~ |
    d8 f, d' | % 5.1 - 115
    d-. f,-. d'-. |
    d8\([ \appoggiatura {ees16[ d]} cis8 d\)] |
    \acciaccatura {g,8} g'4. ~ |
    g8\( f ees\) |
    d8 \acciaccatura {ees8} d16\( cis d ees\) | % 5.2 - 120
    c!8 c16\( bes c d\) |
    bes8 bes'4 ~ |
    bes4 bes,8 |
    g'4.\f ~ |
    g8-. bes,-. g'-. |
    g-. bes,-. g'-. | % 5.3 - 126
    g-3\([ \appoggiatura {aes16[ g]} fis8-2 g-3]\) |
    bes4.-5\ff\> ~ |
    bes8\( aes g\)\! |
    f8-2 \acciaccatura {g8-4} f16-3\( e f g\) |
    f8 \acciaccatura {g8} f16\( e f g\) | % 5.4 - 131
    f4\( ees8 |
    bes\) r bes |
    g'4. ~ |
    g8-. bes,-. g'-. |
    g-. bes,-. g'-. |
    g\([ \appoggiatura {aes16[ g]} fis8 g]\) | % 5.5 - 137
    c4. ~ |
    c8\( bes aes\) |
    g8 \acciaccatura {a8-4} g16\( fis g a\) |
    f!8 \acciaccatura {g8} f16\( e f g\) |
    ees!8 r bes | % 5.6 - 142
    ees4\p ees8 |
    ees8 \acciaccatura {f8} ees16\( d ees f\) |
    ees4.( |
    d4) f,8 |
    c'4 c8 | % 6.1 - 147
    c8 \acciaccatura {d8} c16\( b c d\) |
    c4.( |
    bes4) bes8 |
    ees4 ees8 |
    ees8 \acciaccatura {f8} ees16\( d ees f\) | % 6.2 - 152
    ees4.( |
    d4) f8 |
    a,4 a8 |
    a8 \acciaccatura {bes8} a16\( g a bes\) |
    a4. ~ | % 6.3 - 157
    a8\( c <f f,>\) |
    \override TextSpanner.edge-text = #'("con 8ª " . "")
    \textSpannerUp
    d4.\pp\startTextSpan ~ |
    d8-. f,-. d'-. |
    d8-. f,-. d'-. |
    d8\([ \appoggiatura{ees16[ d]} cis8 d\)] | % 6.4 - 162
    f4. ~ |
    f8\( ees d\) | 
    c \acciaccatura {d8} c16\( b c d\) |
    c8 \acciaccatura {d8} c16\( b c d\) |
    c4( c8) | % 6.5 - 167
    f,8 r f |
    d'4.-> ~ |
    d8 f,-. d'-. |
    d-. f,-. d'-. |
    d[\( \appoggiatura {ees16[ d]} cis8 d]\) |
    g4.-> ~ | % 7.1 - 173
    g8\( f ees\) |
    d8 \acciaccatura {ees8} d16\( cis d ees\) |
    c!8 \acciaccatura {d8} c16\( b c d\) |
    bes8\stopTextSpan \ottava #1 <f' f'>4\f-> ~ |
    <f f'>8 <f f'>4 ~ | % 7.2 - 178
    <f f'>8\( <a f' a> <g ees' g>\) |
    <f d' f>16( <g ees' g>) <f d' f>8-. <ees c' ees>-. |
    <d bes' d> <f f'>4-> ~ |
    <f f'>8 <f f'>4 ~ |
    <f f'>8\( <a f' a> <g ees' g>\) |
    <f d' f>16( <g ees' g>) <f d' f>8-. <ees c' ees>-. | % 7.3 - 184
    <d bes' d>8\f\< f'4\startTrillSpan_\markup{\finger "2 3"} ~ |
    f4. ~ |
    f4. ~ |
    \afterGrace f4.\stopTrillSpan {e16[-1 f]-2} |
    \set fingeringOrientations = #'(left) 
    <d-2 f-3 bes-5>16\!\ff  bes <d f bes> bes <d f bes> bes | % 7.4 - 189
    <d f bes> bes <d f bes> bes <d f bes> bes |
    <d f bes> bes <d f bes> bes <d f bes> bes |
    <d f bes> bes <d f bes> bes <d f bes> bes |
    <d f bes>8 \ottava #0 r r\fermata | % fin
    \bar "|."
}
\score { \new Staff \upper \midi { } }
