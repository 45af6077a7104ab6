% Thomas Moore, The Last Rose of Summer (1813), to the Irish air: the voice's tune, bars 1-23 with
% the pick-up and both endings, as printed. From the Mutopia Project's public-domain LilyPond
% source ftp/MooreT/lrose/lrose.ly (voice and piano, typeset by Stan Sanderson); the notes as there.
\version "2.24.0"
\include "english.ly"
melody = \relative c' {
	\key d\major \time 3/4
	\partial 4 d8. e16
%% 1-3
	\repeat volta 3 {fs4 d'8.( cs16) b8.( a16) | a4 fs8 r d8.( e16) |
		fs8( a4) fs8 \acciaccatura fs8 e8.( d16) |
%% 4-6
	d2 d8. e16 | fs4 d'8.( cs16) b8.( a16) | a4 fs8 r d8.( e16) |
%% 7-9
	fs8( a4 fs8) \acciaccatura fs8 e8. d16 | d4( d8) r a'8.( fs16) |
		d'4. cs8 b8. a16 |
%%% 10-12
	a4 fs a8.( fs16) | d'4.( cs8) b as |
		b( \acciaccatura {cs16[ b as]} b16 cs d4)\fermata d,8. e16 |
%%% 13-15
	fs4 d'8.( cs16) \acciaccatura cs8 b8.( a16) | a4 fs8 r d8.( e16) |
		fs4( a8. fs16) \acciaccatura fs8 e8. d16 |}

	\alternative { { d2 d8. e16 } {fs2 d8. e16 | fs4 d'8.( cs16) b8.( a16) |
	a4 fs8 r d8.( e16) | fs8\melisma a4 fs8\melismaEnd e8. d16 | d2. | r2. | r }} \bar "|."

}
\score { \new Staff \melody \midi { } }
