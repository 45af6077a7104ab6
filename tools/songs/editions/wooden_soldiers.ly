% Pyotr Ilyich Tchaikovsky, March of the Wooden Soldiers, Album for the Young Op. 39 No. 5 (1878):
% the right hand, bars 1-48 as printed. From the Mutopia Project's public-domain LilyPond source
% ftp/TchaikovskyPI/O39/05MarchOfTheWoodenSoldiers/05MarchOfTheWoodenSoldiers.ly (after Schirmer's
% edition, 1904); the notes as there.
\version "2.24.0"
global = {
  \key d \major
  \time 2/4
  
  \tempo \markup\normal-text"Tempo di Marcia" 4 = 140
}
upper = \relative c' {
	<a' d>8 r d r
	b8. (ais16 b8) [r16 cis]
	(<a d>8) r d r
	b8. (ais16 b8) [r16 cis]
	<a d>8 r <cis e> r 
	fis r <d fis> r
	<e g> [r16 <d fis>] (<cis e>8) [r16 <b d>]
	(<cis e>8) r4.
	<a d>8 r d r
	b8. (ais16 b8) [r16 cis]
	(<a d>8) r d r
	b8. (ais16 b8) [r16 cis]
	<a d>8 r <cis e> r 
	fis r <d fis> r
	<cis e> [r16 <b d>] (<a cis>8) [r16 <gis b>]
	(a8) r4.
	<e a>8 r a r
	bes8. (a16 bes8) [r16 gis]
	(a8) r a r
	bes8. (a16 bes8) [r16 gis]
	(a8) r b r
	<gis cis> r <a cis> r
	<b d> [r16 cis] (b8) [r16 a]
	(gis8) r4.
	<e a>8 r a r
	bes8. (a16 bes8) [r16 gis]
	(a8) r a r
	bes8. (a16 bes8) [r16 gis]
	(a8) r b r
	<gis cis> r <a cis> r
	<b d> [r16 cis] (b8) [r16 cis] 
	(a8) r4.
	<a d>8 r d r
	b8. (ais16 b8) [r16 cis]
	(<a d>8) r d r
	b8. (ais16 b8) [r16 cis]
	<a d>8 r <cis e> r 
	fis r <d fis> r
	<e g> [r16 <d fis>] (<cis e>8) [r16 <b d>]
	(<cis e>8) r4.
	<a d>8 r d r
	b8. (ais16 b8) [r16 cis]
	(d8) r d r
	b8. (ais16 b8) [r16 cis]
	<a d>8 r <cis e> r 
	fis r <d fis> r
	e [r16 dis] (e8) [r16 fis]
	(d8) r4.
}
\score { \new Staff << \global \upper >> \midi { } }
