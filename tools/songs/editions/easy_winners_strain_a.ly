% Scott Joplin, The Easy Winners, A Rag Time Two Step (1901): the right hand of the introduction
% and the first strain with both its endings, as printed (the strain's repeat played out, so bars
% 5-19 sound twice: bars 1-36 as they sound).
% From the Mutopia Project's public-domain LilyPond source ftp/JoplinS/TheEasyWinnders/
% TheEasyWinners.ly, typeset by Shachar Shemesh from a reproduction of the original edition; the
% notes as there.
\version "2.24.0"
partA = {
    <aes c>8 <aes c>4 <c ees>8 |
    <b f'>16( <c ees>8) <b f'>16( <c ees>) <b f'>16( <c ees>8) |
    <<
      { <e bes'>16( <f aes>8) <e bes'>16( <f aes>) <e bes'>( <f aes>16) <c ees>16~ |
        <c ees>2
      }
      \\
      {s2 | r8 ees,16( f g aes bes b)}
    >> |
    <aes c>8 <aes c>4 <c ees>8 |
    <b f'>16( <c ees>8) <b f'>16( <c ees>) <c ees> <c ees>8 |
    <<
      {ees16 bes8 ees16  d ees f8}
      \\
      {r16 g,8.         aes8  aes}
    >> |
    <g ees'>4~ <g ees'>16 ees g des' |
    <aes c>8 <aes c>4 <c ees>8 |
    <b f'>16( <c ees>8) <b f'>16( <c ees>) <b f'>16( <c ees>8) |
    <<
      { <e bes'>16( <f aes>8) <e bes'>16( <f aes>) <f aes> <f g bes> <e g c>~ |
        <e g c>4~ c'8 g16 aes |
      }
      \\
      {
        s2 | r16 c, e g c8 r8 |
      }
    >>
    <e, bes'>16( <f aes>8) <e bes'>16( <f aes>) <e bes'>( <f aes>) <c ees>~ |
    <c ees> <des f> <c ees> <bes des>  <aes c> <c ees>8 <c ees>16 |
    <a ees'>( <bes des>8) <a ees'>16( <bes des>) <c g des> <bes g des>8 |
}
right = \relative c'' {
  \key aes \major \time 2/4
  ees,8 c'~ c16 bes aes g |
  f ees8 des16  c8 bes16 aes |
  g( aes bes c des ees f g |
  aes8) r8 r4 |
  \repeat volta 2 { \partA }
  \alternative {
    { <aes c,>4~ <aes c,>8 r8 }
    { <aes c,>4  <aes c ees aes>8 ees16 e }
  }
}
\score {
  \new Staff \unfoldRepeats \right
  \midi { \tempo 4 = 75 }
}
