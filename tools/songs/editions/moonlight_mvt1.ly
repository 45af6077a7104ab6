% Ludwig van Beethoven, Piano Sonata No. 14 in C-sharp minor, Op. 27 No. 2, first movement:
% the top voice of both hands (the triplets where nothing sounds above them, the tune from bar 5),
% bars 1-9 and 60-69 as printed, the bars between left silent.
% From the Mutopia Project's LilyPond source ftp/BeethovenLv/O27/moonlight/moonlight-lys/moonlight1-a4.ly,
% typeset by Stewart Holmes (2007) from the Berners edition of 1908 (ed. A. Winterberger), licensed
% under the Creative Commons Attribution-ShareAlike 2.5 licence
% (http://creativecommons.org/licenses/by-sa/2.5); this extract is under the same licence. The notes
% as there, markings left out.
\version "2.24.0"
\score {
  \new Staff {
    \key e \major
    \time 2/2
    \tuplet 3/2 4 {
      gis8 cis' e' gis cis' e' gis cis' e' gis cis' e' |
      gis cis' e' gis cis' e' gis cis' e' gis cis' e' |
      a cis' e' a cis' e' a d' fis' a d' fis' |
      gis bis fis' gis cis' e' gis cis' dis' fis bis dis' |
    }
    r2 r4 gis'8. gis'16 |
    gis'2. gis'8. gis'16 |
    gis'2 a' |
    gis'2 fis'4 b' |
    e'4 r r2 |
    s1*50 |
    \tuplet 3/2 4 {
      cis'8 gis cis' gis cis' e' gis cis' e' gis cis' e' |
      gis dis' fis' gis dis' fis' gis dis' fis' gis dis' fis' |
      gis e' cis' gis' e' cis'' gis' e'' cis'' gis'' e'' cis'' |
      bis' dis'' a' bis' fis' a' dis' fis' a bis gis fis |
      cis' e' cis' gis' e' cis'' gis' e'' cis'' gis'' e'' cis'' |
      bis' dis'' a' bis' fis' a' dis' fis' a bis gis fis |
      cis' gis cis' e' cis' gis cis e gis cis' gis e |
      gis, cis e gis e cis gis, cis gis, e, gis, e, |
    }
    cis,2 cis' |
    cis'1 |
  }
  \midi { }
}
