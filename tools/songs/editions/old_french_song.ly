% Pyotr Ilyich Tchaikovsky, Old French Song, Album for the Young Op. 39 No. 16 (1878): the right
% hand, bars 1-32 with the pick-up, as printed. From the Mutopia Project's public-domain LilyPond
% source ftp/TchaikovskyPI/O39/16OldFrenchSong/16OldFrenchSong.ly (typeset by David McNamara after
% Schirmer's edition, 1904); the notes as there.
\version "2.24.0"
global = {
  \key g \minor
  \time 2/4 
  \tempo "Moderato assai."
}
melodyAHead =  \relative c' {
    \oneVoice
    d8(   |
    g8[ a bes c]     |  %1
    d4.) d8(         |
    c8[ d ees c]     |
    d4.) d8(         |

    c8[ d ees c]      |
    d ees16 d c8 bes  |
    \voiceOne
    a4.. g16          |
 }
melodyB = \relative c'' {
  g4( g8 a            |
  bes4.) bes8(        |
  c4) c4(             |
  a4.) a8(            |
    
  d4. d8              |
  ees8 f16 ees16 d8 c |
  bes4 a8 g8          |
  <a fis>4.)  
}
overallMelody= {
  \partial 8 
  \melodyAHead 
  g'4.)   % absolute pitch
  \melodyAHead
  g'2 ) |   % absolute pitch
  \melodyB
  << { \melodyAHead g'2) } %absolute pitch 
     \\
     { s8 s2*6 ees'4 d' bes2 } >>
  \bar "|."
 
} 
\score { \new Staff { \global \overallMelody } \midi { } }
