% Friedrich Silcher, Die Lorelei (about 1837; words Heinrich Heine, 1823): the voice, bars 1-16 with
% the pick-up, as printed. From the Mutopia Project's public-domain LilyPond source
% ftp/SilcherF/loreley/loreley.ly (voice and piano, typeset by Stan Sanderson); the notes as there.
\version "2.24.0"
\include "english.ly"
melody = \relative c'' {
	\key d\major \time 6/8
    \tempo "Andante"
	\partial 8 a8\mf
%% 1-3
	a8. b16 a8 d cs b | a4. g4 g8 | fs4^\< fs8\! e^\> d e\! |
%% 4-6
	fs4. ~ fs8 r a | a8.^\mf( b16) a8 d cs b | a4. g4 g8 |
%% 7-9
	fs4 fs8 a( g) e | d4. ~ d8 r fs | e8.( cs16) e8 a e a |
%% 10-12
    \override DynamicTextSpanner.style = #'none
	cs4.^\cresc b4 b8\! | a4 a8 gs( a) b | a4.^\dim ~ a4 a8\! |
%% 13-15
	a8.( b16) a8 d( cs) b | a4( fs'8) e4 e8 | d4 d8 cs( b) cs |
%% 16-18
	d4. ~ d8 r \bar "|."
}
\score { \new Staff \melody \midi { } }
