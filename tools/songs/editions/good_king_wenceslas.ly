% Good King Wenceslas (words John Mason Neale, 1853, to the tune "Tempus adest floridum"): the upper
% staff, soprano and alto, bars 1-17 as printed. From the Mutopia Project's public-domain LilyPond
% source ftp/Anonymous/GoodKingWenceslas/GoodKingWenceslas.ly (typeset by James Kilfiger after
% C. L. Hutchins, Carols Old and Carols New, Boston, 1916, No. 415), brought to this LilyPond version
% by convert-ly; the notes as there.
\version "2.24.0"
\score {
\relative a' \new Staff { 
    << {
      \key a \major
      \time 4/4 \tempo 4 = 120
       a4 a a b 
       a a e2
       fis4 e fis gis
       a2 a2
       a4 a a b 
       a a e2
       fis4 e fis gis
       a2 a2
       e'4 d cis b
       cis b a2
       fis4 e fis gis
       a2 a2
       e4 e fis gis
       a a b2
       e4 d cis b
       a2( d)
       a1
     }
     \addlyrics {
     Good King Wen -- ces -- las looked out,
     On the Feast of Ste -- phen,
     When the snow lay round a --  bout,
     Deep and crisp and e -- ven:
     Bright -- ly shone the moon that night,
     Though the frost was cru -- el,
     When a poor man came in sight,
     Gath'- ring win -- ter fu -- el }
     \\
     {
       e4 e fis e
       e fis b,2
       d4 e d d
       e2 e2
       e4 e fis e
       e fis b,2
       d4 e d d
       e2 e2
       a4 a4 a4 gis
       a gis fis2
       a,4 e' d d
       e2 e
       e4 e d d
       cis cis e2
       e4 a a gis
       a2( fis)
       e1
     } >>
  }
\midi { }
}
