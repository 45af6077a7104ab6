% Jean-Philippe Rameau, Tambourin, Pièces de clavecin (1724): the right hand, bars 1-62 with the
% pick-up, as printed. From the Mutopia Project's public-domain LilyPond source
% ftp/RameauJP/tambourin/tambourin.ly (typeset by Ludovic Sardain after Durand's edition, 1895);
% the notes as there.
\version "2.24.0"
\include "catalan.ly"
droite =  \relative do'{
	\time 2/2
	\key mi \minor
	\partial 2
	\once\override TextScript.extra-offset = #'(-3.5 . 2)
	mi8^\markup { \bold \fontsize #2.5 Vif } fad sol fad |
	mi4 si' si la |
	sol-\prall fad mi8 fad sol la |
	si4 mi red-\prall mi |
	fad2-\prall mi,8 fad sol fad |
	mi4 si' si la |
	sol-\prall fad mi8 fad sol la |
	si4 mi red8 mi fad red |
	mi2 \bar "||" mi8 fad sol fad |
	mi4 si do-\prall( si) |
	do-\prall( si) mi8 fad sol fad |
	mi4 si do-\prall( si) |
	do-\prall( si) sol'-\prall( mi) |
	do-\prall( si) sol'-\prall( mi) |
	do-\prall( si) sol'-\prall( mi) |
	do-\prall( si) la si |
	sol-\prall fad mi8 fad sol fad |
	mi4 si' si la |
	sol-\prall fad mi8 fad sol la |
	si4 mi red-\prall mi |
	fad2-\prall mi,8 fad sol fad |
	mi4 si' si la |
	sol-\prall fad mi8 fad sol la |
	si4 mi red8 mi fad red |
	mi4 si do-\prall si |
	lad si si-\prall la |
	sold la la-\prall sol |
	fad sol sol-\prall fad |
	mi mi' mi,8 fad sol fad |
	mi4 si si si |
	si mi' mi,8 fad sol fad |
	mi4 si si si |
	si mi'4 mi,8 fad sol fad |
	mi fad sol la si la sol fad |
	mi fad sol la si la sol la |
	si la sol la si4 la8 sol |
	fad2-\prall mi8 fad sol fad |
	mi4 si' si la |
	sol-\prall fad mi8 fad sol la |
	si4 mi red-\prall mi |
	fad2-\prall mi,8 fad sol fad |
	mi4 si' si la |
	sol-\prall fad mi8 fad sol la |
	si4 mi red8 mi fad red |
	mi4 si sol'-\prall fad~ |
	fad si, fad'-\prall mi~ |
	mi4 si sol'-\prall fad~ |
	fad si, fad'-\prall mi~ |
	mi si mi-\prall si |
	sol'-\prall si, mi-\prall si |
	si' si, mi-\prall si |
	sol'-\prall si, mi-\prall si |
	si'4 la8 sol fad sol mi fad |
	red mi dod red si do la si |
	sol la fad sol mi fad sol fad |
	mi fad sol fad mi fad sol fad |
	mi fad sol fad mi fad sol la |
	si4 mi red-\prall mi |
	fad2-\prall mi,8 fad sol fad |
	mi4 si' si la |
	sol-\prall fad mi8 fad sol la |
	si4 mi red8 mi fad red |
	mi2
	\bar "|."
}
\score { \new Staff \droite \midi { } }
