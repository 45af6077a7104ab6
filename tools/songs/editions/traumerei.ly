% Robert Schumann, Träumerei, Kinderszenen Op. 15 No. 7 (1838): the top voice, bars 1-24 with the
% pick-up, as printed (fingerings kept). From the Mutopia Project's public-domain LilyPond source
% ftp/SchumannR/O15/SchumannOp15No07/SchumannOp15No07.ly (typeset by Ying-Chun Liu after
% "Leichte Stücke", 1900), brought to this LilyPond version by convert-ly; the notes as there.
\version "2.24.0"
fingerDU = \set fingeringOrientations = #'(down up)
fingerD = \set fingeringOrientations = #'(down)
fingerUL = \set fingeringOrientations = #'(up left)
fingerUR = \set fingeringOrientations = #'(up right)
fingerU = \set fingeringOrientations = #'(up)
fingerL = \set fingeringOrientations = #'(left)
fingerLRUD = \set fingeringOrientations = #'(left right up down)
viola =  {
	\relative c' { 
		\context Voice = "viola" {
			\stemUp
			\phrasingSlurUp
			\slurUp
			{
				\override TextScript.direction = #1
				\override Script.direction = #1
			}
			\tieUp
			\dynamicUp
			\fingerLRUD
%%1-5
			\dynamicDown c4-2 ( 
			<f-5>2 ~ \dynamicUp f8\p ) e-2\< ( [ f-3 a-1 ]
 			c8 f-4\! ) f2-5 ( e8 d
 			c8 [f] ) g,-2 ( [a-4] bes-3 [d] ) f,-3 ( [<e g>8]
			\fingerU <f-2 a-3>8 [c'] \fingerLRUD <e, g-3>2 ) c4-2 (
%%6-10			
			f2-5 ~ f8 ) e-2\< ( [ f a-1 ]
			c8 [a']\! )  a4. \( g8-4 f e
			f8-4 a d, f-5 e4.^\markup { \finger "4-5" } ees8-5
			d4^\markup{\finger "5-4"}^"ritard." e \acciaccatura{ c8-3 } c2*1/2-4 \) r8 c,8-2 (
			f2-5^"(a tempo)" ~ f8 ) e-2\< ( [f a-1] 
%%11-15
			c8-2 ees-3\! ) ees2-4 ( d8-5 c
			bes-3 d g,-2 a-4 bes4.-5 a8-4
			g4.^\markup { \finger "3-5" } d8-3 ~ d4 ) r8 f8-2 (
			bes2-5 ~ bes8 ) a-2 ( [bes d-1]
			f8 bes-5 ) bes2-4 ( a8-5 g
%%16-20
			f8 a d,-2 e-4 f4.-5 e8-4
			d4.^\markup { \finger "3-5" } a8-3 ~ a4^"ritard." g-5 ) \acciaccatura{c,8-2} 
			f2-5^"(a tempo)" ~ f8 e-2\< ( [f a-1]
			c8\! f-4 ) f2-5 ( e8 d
			c8 f ) g,-2 ( [a-4] bes-3 [d] ) f,-3 ( [<e g>]
%%21-25
			\fingerU <f-2 a-3> [c'] <e, g>2 ) c4-2 (
			f2 ~ f8 ) e-2\< ( [ f a-1 ]
			c8 [a']\! )  a4.^\fermata ( g8-5^"ritardando" f d-3
			c8-2 [f] ) g,-2 ( [a]-4 bes-3 [d] ) g,-3 ( [<fis a>] 
			\fingerU <g-2 bes-3> [d'] ) <d,-3> \p ( [<c e>] ~ <c f>2^\fermata )

		}
	}
}
\score { \new Staff { \key f \major \time 4/4 \partial 4 \viola } \midi { } }
