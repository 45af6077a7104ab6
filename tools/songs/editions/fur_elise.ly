% Ludwig van Beethoven, Für Elise (Bagatelle in A minor, WoO 59): the top voice, bars 1-22 with
% their repeats as they sound and the second ending's A: the right hand, and the left hand's
% share of the E-D sharp figure in bars 12-14.
% From the Mutopia Project's public-domain LilyPond source ftp/BeethovenLv/WoO59/fur_Elise_WoO59/fur_Elise_WoO59.ly
% (typeset by Stelios Samelis after Breitkopf & Härtel, 1888); the notes as there, markings left out.
\version "2.24.0"
themeA = {
  e''16 dis'' e'' b' d'' c'' | a'8 r16 c' e' a' | b'8 r16 e' gis' b' |
  c''8 r16 e' e'' dis'' | e'' dis'' e'' b' d'' c'' | a'8 r16 c' e' a' | b'8 r16 e' c'' b' |
}
themeB = {
  e''8. g'16 f'' e'' | d''8. f'16 e'' d'' | c''8. e'16 d'' c'' | b'8 r16 e' e'' e' |
  e'' e'' e''' dis'' e'' dis'' | e'' dis'' e'' dis'' e'' dis'' |
}
\score {
  \new Staff {
    \key a \minor
    \time 3/8
    \partial 8 e''16 dis'' |
    \themeA a'4 e''16 dis'' |
    \themeA a'8 r16 b' c'' d'' |
    \themeB \themeA a'8 r16 b' c'' d'' |
    \themeB \themeA a'8 r r |
  }
  \midi { }
}
