% John Philip Sousa, The Stars and Stripes Forever (1896): the right hand, bars 1-70 as printed
% (the introduction, the first strain with both endings, the second strain, the trio), markings as
% there. From the Mutopia Project's public-domain LilyPond source
% ftp/SousaJP/TheStarsAndStripesForever/TheStarsAndStripesForever.ly (typeset by Benjamin
% Bloomfield from the John Church Company's edition, Cincinnati, 1897); the notes as there.
\version "2.24.0"
\language "english"
upper = \relative c'' {
  \clef treble
  \key ef \major
  \time 2/2
  <ef ef,>2^^ <d d,>4. <ef ef,>8 | %1
  <c c,>4 <ef ef,>2^^ <f f,>4 | %2
  <gf gf,>^^ <g g,>^^ <af af,>^^ <a a,>^^ | %3
  <bf bf,>^^ r bf,2 | %4

  \repeat volta 2
  {
    <bf g'>4^^ r8 <bf g'> <b g'>4 <b g'> | %5
    <c g'> r8 <c g'>8 <c af'>4 <c af'> | %6
    f8[( e) f-. g-.] f4-. ef-. | %7
    \acciaccatura ef8 d4-. c-. d-. bf-. | %8
    <bf bf'>^^ r8 <bf bf'> <bf bf'>4 <bf bf'> | %9

    <bf bf'> r8 <bf bf'> <b b'>4 <b b'> | %10
    <c c'>8^>[( b') c-. ef-.] d4^> <c c,> | %11
    <b b,>2. <b b,>4 | %12
    <bf? bf,?> r8 bf ef4-. r8 c-. | %13
    bf4-. a-. bf-. g-. | %14
    f^> \stemUp bf,8^>[_( a] bf[ a] bf4) | %15

    \stemDown f'4^> \stemUp bf,8^>[_( a] bf[ a] bf4) | %16
    \stemNeutral <bf bf'> r8 bf'-. ef4-. r8 c-. | %17
    bf4-. a-. bf-. gf-. | %18
    f^^ \phrasingSlurDown a,8^>[\( g] a[ g] a4 | %19
  }
  \alternative
  {
    {
      bf4\) r bf2^^ | %20
    }
    {
      bf4 r <bf bf'>4.^^( <af af'>8) | %21
    }
  }

  \repeat volta 2
  {
    <g g'>2 <c c'>4.( <bf bf'>8) | %22
    <d d,>2 <c c,> | %23
    <bf bf,> <af af'> | %24
    <g g'> <f f'>4.( <g g'>8) | %25
    <af af'>4 <c c'>2 <ef ef'>4 | %26
    <f f'>2 <ef ef'> | %27
    <g g,>1( | %28


    <f f,>2) <bf bf,>4.( <af af,>8) | %29
    <g g,>2 <c c,>4.( <bf bf,>8) | %30
    <d, d,>2 <c c,> | %31
    <bf bf,> <af af'> | %32
    <g g'> <f f'>4.( <g g'>8) | %33
    <af af'>4( <c c'> <f f'>4. <ef ef'>8) | %34
    <g g,>4( <bf bf,> <ef, ef,>4. <g g,>8) | %35

    <f f,>1\( | %36
  }
  \alternative
  {
    {
      <ef ef,>4\) r <bf bf'>4.^^( <af af'>8) | %37
    }
    {
      <ef ef'>4 r ef'2 | %38
    }
  }
  \bar "||"
  \key af \major
  ef2 df4( c) | %39
  c2 b4( c) | %40
  c1~ | %41
  c2 b4^>( c) | %42

  c2 b4^>( c) | %43
  ef2 c4.^>( ef8) | %44
  df1^( | %45
  bf2) bf | %46
  bf \stemUp a4^>_( bf) | %47
  \stemDown bf2 \stemUp a4^>_( bf) | %48
  \stemNeutral df1~ | %49

  df2 c4( bf) | %50
  c ef2.^^ | %51
  <f df af> f4^( | %52
  bf,1)~ | %53
  bf2 ef | %54
  ef df4( c) | %55
  c2 b4( c) | %56

  c1~ | %57
  c2 b4^>( c) | %58
  c2 b4( c) | %59
  df4^( c bf4. g'8) | %60
  bf,1^( | %61
  af2) af | %62
  af g4^> af | %63

  cf2^( bf4 af) | %64
  <af af'>1~ | %65
  <af af'>4 af^( bf c | %66
  ef8) r af,4^( bf c | %67
  ef8) r ef,4^( f c' | %68
  bf1)^( | %69
  af4) r r2 | %70
}
\score { \new Staff \upper \midi { } }
