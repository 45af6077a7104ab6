% Franz Schubert, Moment musical No. 3 in F minor, D. 780 (1823): the right hand, bars 1-78 as
% printed. From the Mutopia Project's public-domain LilyPond source
% ftp/SchubertF/D780/MomentsNo3/MomentsNo3.ly (after the first edition, Sauer & Leidersdorf,
% Vienna, 1827), brought to this LilyPond version by convert-ly; the notes as there.
\version "2.24.0"
global =  {
  \key as \major
  \time 2/4
  \override Score.MetronomeMark.transparent = ##t
  \tempo 4 = 80
}
righthand = \context Staff \relative c'\new Voice \with {
       \remove "Forbid_line_break_engraver"
     } {
	%1
	R2^\markup { \bold "Allegro moderato" } R2 \bar "||"
	\grace bes'16 as8-. as16 ( bes ) as8-. g-. |
	
	\appoggiatura { as16 [bes] } \stemUp <as c>4^> \appoggiatura { as16 [bes] } \stemUp <as c>4^> |
	\grace bes16 as8-. as16 ( bes ) as8-. <g c>-. | \grace c16 <as f'>4-> \grace c16 <as f'>4-> |
	<<
	  { \grace ges'16 \stemUp f8 f16 ^( ges f8 ) f } \\
	  { as,8 [ as a a ] }
	>>
	%8
	<<
	  { f'8 ( [bes16] ) } \\
	  { bes,8. }
	>>
	r16 <as f'>4 | <as c>16 ( <g bes> <f as> <g bes> )
	<<
	  { c16 (des) c (e) } \\
	  { as,8 <g bes> }
	>>
	<as c f>4 <as c f>4 |
	
	%11
	\grace bes16 as8-. as16 ( bes ) as8-. g-. |
	\appoggiatura { as16 [bes] } \stemUp <as c>4^> \appoggiatura { as16 [bes] } \stemUp <as c>4^> |
	\grace bes16 as8-. as16 ( bes ) as8-. <g c>-. | \grace c16 <as f'>4-> \grace c16 <as f'>4-> |
	
	%15
	<<
	  { \grace ges'16 \stemUp f8 f16 ^( ges f8 ) f } \\
	  { as,8 [ as a a ] }
	>>
	%
	<<
	  { f'8 ( [bes16] ) } \\
	  { bes,8. }
	>>
	r16 <as f'>4 | <as c>16 ( <g bes> <f as> <g bes> )
	<<
	  { c16 (des) c (e) } \\
	  { as,8 <g bes> }
	>>
	<as c f>4 <as c f>4 \bar "||"
	
	%19
	c-> c-> | c16 des es des des8. c16 | \grace c16 bes8 bes c16 ( bes as bes ) | bes4 ( c ) |
	%23
	\grace es16 <c as'>4-> \grace es16 <c as'>4-> | <es g>16 <des f> <c e> <des f> <des f>4 |
	
	%25
	<<
	  { f16 (es!) <des es>4 <des es>8 } \\
	  { <g, des'>8\noBeam g16 ( [as bes8] ) as16 g }
	>>
	<as c es>4 <as c es>4 |
	
	%27
	c-> c-> | c16 des es des des8. c16 | \grace c16 bes8 bes c16 ( bes as bes ) | bes4 ( c ) |
	%23
	\grace es16 <c as'>4-> \grace es16 <c as'>4-> | <es g>16 <des f> <c e> <des f> <des f>4 |
	
	%33
	<<
	  { f16 (es!) <des es>4 <des es>8 } \\
	  { <g, des'>8\noBeam g16 ( [as bes8] ) as16 g }
	>>
	<as c es>4 <as c es>4 \bar "||"
	
	%35
	<g bes c e>->\f <g bes c e>-> |
	<<
	  { \grace f'16 \stemUp as8 as16 g f8 es16 des } \\
	  { <as c>8 <as c>4. }
	>>
	
	%37
	\stemDown <g bes c>4-> <g bes c e>-> |
	<<
	  { \grace f'16 \stemUp as8 as16 g f8 es16 des } \\
	  { <as c>8 <as c>4. }
	>>
	<< 
	  { \stemUp <as c>4\p <ges c> }\\
	  { s4 s8\< s16 s16\!}
	>>
	\stemUp <f c'>16\> des' es des\! <f, des'>8 <es c'>16 ( <des bes'> ) |
	<c as'>8 <c as'> <c as'>16 ( <des bes'> <es c'> <des bes'> ) |
	<c as'>4 <c as'> |
	
	%43
	<g' bes c e>->\f <g bes c e>-> |
	<<
	  { \grace f'16 \stemUp as8 as16 g f8 es16 des } \\
	  { <as c>8 <as c>4. }
	>>
	
	%45
	\stemDown <g bes c>4-> <g bes c e>-> |
	<<
	  { \grace f'16 \stemUp as8 as16 g f8 es16 des } \\
	  { <as c>8 <as c>4. }
	>>
	<< 
	  { \stemUp <as c>4\p <ges c> }\\
	  { s4 s8\< s16 s16\!}
	>>
	\stemUp <f c'>16\> des' es des\! <f, des'>8 <es c'>16 ( <des bes'> ) |
	<c as'>8 <c as'> <c as'>16 ( <des bes'> <es c'> <des bes'> ) |
	<c as'>4 <c as'> \bar "||"
	
	%51
	\grace bes'16 as8\pp as16 ( bes ) as8-. g-. |
	\set tieWaitForNote = ##t
	\appoggiatura { as16 [bes] } \stemUp <as c>4^> \appoggiatura { as16 [bes] } \stemUp <as c>4^> |
	\grace bes16 as8 as16 ( bes ) as8-. <g c>-. | \grace c16 <as f'>4-> \grace c16 <as f'>4-> |
	<<
	  { \grace ges'16 \stemUp f8 f16 ^( ges f8 ) f } \\
	  { as,8 [ as a \override Hairpin.to-barline = ##f a\< ] }
	>>
	%56
	<<
	  { f'8 ( [bes16] ) } \\
	  { bes,8.\! }
	>>
	r16 <as! f'>4 | <as c>16 ( <g bes> <f as> <g bes> )
	<<
	  { c16 (des) c (e) } \\
	  { as,8 <g bes> }
	>>
	<as c f>4 <as c f>4 |
	
	%59
	<<
	  { \grace as'16 \stemUp g8 g16^( as g8\< ) g\! ^( bes!8\> ) as4\! ^( g16 f ) } \\
	  { e8 e4 e8 f4. r8 }
	>>
	
	%61
	<<
	  { \grace des16 c8
	    c16 ( des c8 e ) } \\
	  { as,8 as4 <g bes c>8 }
	>>
	<as c f>4 <as c f>4 |
	
	%63
	<<
	  { \grace as'16 \stemUp g8 g16 ^( as g8\< ) g\! ^( bes!8\> ) as4\! ^( g16 f ) } \\
	  { e8\ppp e4 e8 f4. r8 }
	>>
	
	%65
	<<
	  { \grace d16 c8
	    \override DynamicTextSpanner.style = #'none
	    \override DynamicTextSpanner.font-size = #-1 \dimTextDim
	    c16\> ( d\! c8 d ) \grace d16 c8 c16 ( d c8 d ) \grace d16 c8 c16 ( d c8 e )  } \\
	  { a,8 a4 bes8 a a4 bes8 a a4 (bes8) }
	>>
	<a f'>4 <a f'> |
	
	%69
	<<
	  { \grace d16 \stemUp c8 c16 ^( d c8 a ) } \\
	  { \override DynamicTextSpanner.style = #'none
	    \override DynamicTextSpanner.font-size = #-1 \dimTextDim a8\> a4\! f8 }
	>>
	<e bes'>4 <e bes'> |
	
	%71
	<<
	  { \grace c'16 \stemUp bes8 bes16 ^( c bes8 e, ) } \\
	  { e8 e4 bes8 }
	>>
	<a f'>4 <a f'> |
	
	%73
	<<
	  { \grace d'16 \stemUp c8 c16 ^( d c8 a ) } \\
	  { a8 a4 es!8-> }
	>>
	<e bes'>4 <e bes'> |
	
	%75
	<<
	  { \grace c'16 \stemUp bes8 bes16 ^( c bes8 e, ) } \\
	  { e8 e4 bes8-> }
	>>
	<a f'>4 <a f'> | <a f'> <a f'> | <a f'>2\fermata \bar "|."
}

\score { \new Staff << \global \righthand >> \midi { } }
