-- The song catalogue: resources/db/db.db is built from this file by tools/songs/build.sh.
--
-- The game reads the table "music" with SELECT * in storage order and takes the columns by
-- position: id, title, singer, star price, coin price, clip file name (without ".clip"), place,
-- difficulty marks. The clip is res/clip/<singer>/<clip>.clip, so singer is also the clip's folder.
--
-- Ids are the players' keys: their stars, unlocks and favourites are stored under them. A song
-- keeps its id for ever; a new song takes the next id after the last one; ids are never reused or
-- renumbered. The order the level list shows is "place" (the INTEGER PRIMARY KEY, so the storage
-- order): the order of difficulty by tools/songs/songcheck.py's figure, except place 0, the free
-- first song every new player starts with. Prices and marks belong to the place: place p costs p
-- stars and 20 + 10 p coins, and its marks (1..5) come from the song's figure.
-- `songcheck.py --reorder` rewrites the rows below by figure; `songcheck.py` checks them.
-- The coin price shown in the game may come from remote configuration instead; this column is
-- its fallback.

CREATE TABLE music (
    id         INTEGER NOT NULL UNIQUE,
    title      TEXT    NOT NULL,
    singer     TEXT    NOT NULL,
    star_price INTEGER NOT NULL,
    coin_price INTEGER NOT NULL,
    clip       TEXT    NOT NULL,
    place      INTEGER PRIMARY KEY,
    marks      INTEGER NOT NULL
);

INSERT INTO music (id, title, singer, star_price, coin_price, clip, place, marks) VALUES
    (  0, 'Twinkle Twinkle Little Star',       'Traditional',    0,    0, 'twinkle_twinkle',             0, 1),  --  60.0 s, 1.43 taps/s, peak 1.8
    (  1, 'Largo (New World)',                 'Dvorak',         1,   30, 'largo',                       1, 1),  --  80.0 s, 0.70 taps/s, peak 1.2
    (  3, 'Amazing Grace',                     'Traditional',    2,   40, 'amazing_grace',               2, 1),  --  64.7 s, 1.04 taps/s, peak 1.6
    (  2, 'Sakura Sakura',                     'Traditional',    3,   50, 'sakura_sakura',               3, 1),  --  89.6 s, 1.12 taps/s, peak 1.6
    (  8, 'Scarborough Fair',                  'Traditional',    4,   60, 'scarborough_fair',            4, 1),  --  60.8 s, 1.17 taps/s, peak 1.8
    ( 10, 'Silent Night',                      'Gruber',         5,   70, 'silent_night',                5, 1),  --  76.8 s, 1.21 taps/s, peak 1.8
    (  7, 'Auld Lang Syne',                    'Traditional',    6,   80, 'auld_lang_syne',              6, 1),  --  64.7 s, 1.31 taps/s, peak 1.8
    ( 12, 'London Bridge',                     'Traditional',    7,   90, 'london_bridge',               7, 1),  --  51.2 s, 1.45 taps/s, peak 1.8
    (  5, 'When the Saints',                   'Traditional',    8,  100, 'when_the_saints',             8, 1),  --  76.4 s, 1.35 taps/s, peak 2.0
    (  4, 'Mary Had a Little Lamb',            'Traditional',    9,  110, 'mary_had_a_little_lamb',      9, 1),  --  57.6 s, 1.37 taps/s, peak 2.0
    ( 11, 'Lullaby',                           'Brahms',        10,  120, 'lullaby',                    10, 2),  --  64.0 s, 1.61 taps/s, peak 2.0
    ( 14, 'Ode to Joy',                        'Beethoven',     11,  130, 'ode_to_joy',                 11, 2),  --  76.8 s, 1.63 taps/s, peak 2.2
    ( 15, 'Jingle Bells',                      'Pierpont',      12,  140, 'jingle_bells',               12, 2),  -- 102.4 s, 1.47 taps/s, peak 2.4
    (  6, 'Swan Lake',                         'Tchaikovsky',   13,  150, 'swan_lake',                  13, 2),  --  67.2 s, 1.52 taps/s, peak 2.4
    ( 16, 'Morning Mood',                      'Grieg',         14,  160, 'morning_mood',               14, 2),  --  60.0 s, 1.83 taps/s, peak 2.2
    ( 13, 'Frère Jacques',                     'Traditional',   15,  170, 'frere_jacques',              15, 2),  --  62.4 s, 1.60 taps/s, peak 2.6
    (  9, 'Arirang',                           'Traditional',   16,  180, 'arirang',                    16, 2),  --  76.8 s, 1.65 taps/s, peak 2.6
    ( 17, 'Clementine',                        'Traditional',   17,  190, 'clementine',                 17, 2),  --  48.7 s, 1.87 taps/s, peak 2.4
    ( 19, 'The Blue Danube',                   'Strauss',       18,  200, 'blue_danube',                18, 2),  --  64.3 s, 2.07 taps/s, peak 2.6
    ( 20, 'Row, Row, Row Your Boat',           'Traditional',   19,  210, 'row_your_boat',              19, 2),  --  61.2 s, 1.83 taps/s, peak 3.0
    ( 18, 'Yankee Doodle',                     'Traditional',   20,  220, 'yankee_doodle',              20, 2),  --  51.2 s, 2.15 taps/s, peak 2.8
    ( 27, 'Symphony No. 40',                   'Mozart',        21,  230, 'symphony_40',                21, 2),  --  68.8 s, 2.35 taps/s, peak 2.6
    ( 23, 'Merry Christmas',                   'Traditional',   22,  240, 'we_wish_you',                22, 2),  --  51.7 s, 2.18 taps/s, peak 2.8
    ( 22, 'Minuet in G',                       'Bach',          23,  250, 'minuet_in_g',                23, 2),  -- 115.2 s, 2.19 taps/s, peak 3.0
    ( 30, 'The Entertainer',                   'Joplin',        24,  260, 'the_entertainer',            24, 3),  --  68.8 s, 2.28 taps/s, peak 3.4
    ( 25, 'Greensleeves',                      'Traditional',   25,  270, 'greensleeves',               25, 3),  --  57.9 s, 2.49 taps/s, peak 3.2
    ( 26, 'Hall of the Mountain King',         'Grieg',         26,  280, 'mountain_king',              26, 3),  --  83.2 s, 2.46 taps/s, peak 3.4
    ( 29, 'Oh! Susanna',                       'Foster',        27,  290, 'oh_susanna',                 27, 3),  --  63.0 s, 2.68 taps/s, peak 3.2
    ( 21, 'Canon in D',                        'Pachelbel',     28,  300, 'canon_in_d',                 28, 3),  --  72.5 s, 1.90 taps/s, peak 4.0
    ( 31, 'Für Elise',                         'Beethoven',     29,  310, 'fur_elise',                  29, 3),  --  64.5 s, 2.71 taps/s, peak 3.2
    ( 33, 'Prelude in C',                      'Bach',          30,  320, 'prelude_in_c',               30, 3),  --  85.3 s, 2.72 taps/s, peak 3.2
    ( 28, 'Turkish March',                     'Mozart',        31,  330, 'turkish_march',              31, 3),  --  64.4 s, 2.51 taps/s, peak 3.6
    ( 32, 'Can-Can',                           'Offenbach',     32,  340, 'can_can',                    32, 3),  --  68.3 s, 2.77 taps/s, peak 3.4
    ( 24, 'William Tell Overture',             'Rossini',       33,  350, 'william_tell',               33, 3);  --  51.2 s, 2.99 taps/s, peak 3.6
