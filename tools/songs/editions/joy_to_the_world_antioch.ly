% Lowell Mason after Handel, the hymn tune "Antioch" (Joy to the World): the soprano, as printed.
% From the Mutopia Project's public-domain LilyPond source ftp/HandelGF/antioch/antioch.ly
% (typeset by Steve Dunlop); the notes as there.
\version "2.24.0"
soprano = { \time 2/4 \key d \major
  d''4 cis''8. b'16 a'4. g'8 fis'4 e' d'4. a'8 b'4. b'8 cis''4. cis''8 d''4. d''8
  d'' cis'' b' a' a'8. g'16 fis'8 d'' d'' cis'' b' a' a'8. g'16 fis'8 fis' fis' fis' fis'
  fis'16 g' a'4. g'16 fis' e'8 e' e' e'16 fis' g'4. fis'16 e' d'8 d''4 b'8 a'8. g'16 fis'8 g'
  fis'4 e' d'2 \bar "|."
}
\score {
  \new Staff { \soprano }
  \midi { \tempo 4 = 95 }
}
