% Wolfgang Amadeus Mozart, Piano Sonata in A, K. 331 (1783), first movement: the right hand of the
% theme (Andante grazioso), bars 1-18 as printed with its repeats. From the Mutopia Project's
% public-domain LilyPond source ftp/MozartWA/KV331/KV331_1_1_tema/KV331_1_1_tema.ly (typeset by
% Stelios Samelis after Breitkopf & Härtel's edition), brought to this LilyPond version by
% convert-ly; the notes as there.
\version "2.24.0"
\score {
 \context Staff = "up" {
 \clef treble
 \key a \major
 \time 6/8
 \repeat volta 2 { cis''8.^\markup { \large "Andante grazioso" }\p^\markup { \huge "TEMA" }( d''16) cis''8 e''4 e''8
 b'8.( cis''16) b'8 d''4 d''8 a'4 a'8 b'4 b'8
 cis''4 << { e''16( d'') cis''4( b'8) } \\ { b'8 a'4( gis'8) } >>
 cis''8.( d''16) cis''8 e''4 e''8 b'8.( cis''16) b'8 d''4 d''8
 a'4 b'8 cis''4 <fis' b' d''>8\sf <e' a' cis''>4\p <d' e' gis' b'>8 <cis' e' a'>4 r8 }
 \repeat volta 2 { e''8.( fis''16) e''8 fis''4 fis''8
 \grace { fis''16[ gis''] } a''8.( gis''16) fis''8 fis''8( e'') e''\staccato
 e''8\sf( cis'') a'\staccato e''8\sf( d'') b'\staccato e''8\sf( cis'') a'\staccato
 << { cis''4( b'8) } \\ { a'4( gis'8) } >>
 cis''8.\p( d''16) cis''8 e''4 e''8 b'8.( cis''16) b'8 d''4 d''8
 a'4 b'8 cis''4 <fis' b' d''>8\sf <e' a' cis''>4\p <e' gis' b'>8
 << { <gis' b'>4( <a' cis''>8) } \\ { e'4. } >>
 << { <a' cis''>4 <gis' d''>8 <a' e''>4
 \stemDown fis''16( gis''32 a'' \stemUp a'4) cis''16( b') a'4 r8 } \\
 { e'4\f e'8 e'4 s8 s4 gis'8 a'4 s8 } >> }
}
  \midi { }
}
