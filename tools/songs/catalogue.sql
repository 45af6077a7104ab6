-- The song catalogue: resources/db/db.db is built from this file by tools/songs/build.sh.
--
-- The game reads the table "music" with SELECT * in storage order and takes the columns by
-- position: id, title, singer, star price, coin price, clip file name (without ".clip"). The
-- clip is res/clip/<singer>/<clip>.clip, so singer is also the clip's folder. With id as the
-- INTEGER PRIMARY KEY the storage order is id order, which the level list relies on: ids run
-- from 0 without gaps.
--
-- Songs are in order of difficulty (tools/songs/songstats.py: taps per second, scroll speed and
-- the share of short gaps), except song 0, the free first song every new player starts with.
-- Prices rise with the position in that order. The coin price shown in the game may come from
-- remote configuration instead; this column is its fallback.

CREATE TABLE music (
    id         INTEGER PRIMARY KEY,
    title      TEXT    NOT NULL,
    singer     TEXT    NOT NULL,
    star_price INTEGER NOT NULL,
    coin_price INTEGER NOT NULL,
    clip       TEXT    NOT NULL
);

INSERT INTO music (id, title, singer, star_price, coin_price, clip) VALUES
    ( 0, 'Twinkle Twinkle Little Star',    'Traditional',  0,   0, 'twinkle_twinkle'),         --  60.0 s, 1.42 taps/s, difficulty 17.5
    ( 1, 'Largo (New World)',              'Dvorak',       1,  30, 'largo'),                   --  80.0 s, 0.69 taps/s, difficulty 10.9
    ( 2, 'Sakura Sakura',                  'Traditional',  2,  40, 'sakura_sakura'),           --  89.6 s, 1.12 taps/s, difficulty 16.2
    ( 3, 'Amazing Grace',                  'Traditional',  3,  50, 'amazing_grace'),           --  64.7 s, 1.02 taps/s, difficulty 16.2
    ( 4, 'Mary Had a Little Lamb',         'Traditional',  4,  60, 'mary_had_a_little_lamb'),  --  57.6 s, 1.35 taps/s, difficulty 16.9
    ( 5, 'When the Saints',                'Traditional',  5,  70, 'when_the_saints'),         --  76.4 s, 1.30 taps/s, difficulty 18.0
    ( 6, 'Swan Lake',                      'Tchaikovsky',  6,  80, 'swan_lake'),               --  67.2 s, 1.38 taps/s, difficulty 18.8
    ( 7, 'Auld Lang Syne',                 'Traditional',  7,  90, 'auld_lang_syne'),          --  64.7 s, 1.30 taps/s, difficulty 19.0
    ( 8, 'Scarborough Fair',               'Traditional',  8, 100, 'scarborough_fair'),        --  60.8 s, 1.18 taps/s, difficulty 19.6
    ( 9, 'Arirang',                        'Traditional',  9, 110, 'arirang'),                 --  76.8 s, 1.64 taps/s, difficulty 21.4
    (10, 'Silent Night',                   'Gruber',      10, 120, 'silent_night'),            --  76.8 s, 1.20 taps/s, difficulty 21.5
    (11, 'Lullaby',                        'Brahms',      11, 130, 'lullaby'),                 --  64.0 s, 1.59 taps/s, difficulty 21.9
    (12, 'London Bridge',                  'Traditional', 12, 140, 'london_bridge'),           --  51.2 s, 1.41 taps/s, difficulty 22.4
    (13, 'Frère Jacques',                  'Traditional', 13, 150, 'frere_jacques'),           --  62.4 s, 1.57 taps/s, difficulty 23.3
    (14, 'Ode to Joy',                     'Beethoven',   14, 160, 'ode_to_joy'),              --  76.8 s, 1.61 taps/s, difficulty 23.3
    (15, 'Jingle Bells',                   'Pierpont',    15, 170, 'jingle_bells'),            -- 102.4 s, 1.47 taps/s, difficulty 23.5
    (16, 'Morning Mood',                   'Grieg',       16, 180, 'morning_mood'),            --  60.0 s, 1.82 taps/s, difficulty 24.2
    (17, 'Clementine',                     'Traditional', 17, 190, 'clementine'),              --  48.0 s, 1.88 taps/s, difficulty 24.8
    (18, 'Yankee Doodle',                  'Traditional', 18, 200, 'yankee_doodle'),           --  51.2 s, 2.13 taps/s, difficulty 26.3
    (19, 'The Blue Danube',                'Strauss',     19, 210, 'blue_danube'),             --  64.3 s, 2.11 taps/s, difficulty 27.1
    (20, 'Row, Row, Row Your Boat',        'Traditional', 20, 220, 'row_your_boat'),           --  61.2 s, 1.80 taps/s, difficulty 27.7
    (21, 'Canon in D',                     'Pachelbel',   21, 230, 'canon_in_d'),              --  72.5 s, 1.78 taps/s, difficulty 30.3
    (22, 'Minuet in G',                    'Bach',        22, 240, 'minuet_in_g'),             -- 115.2 s, 2.19 taps/s, difficulty 32.1
    (23, 'Merry Christmas',                'Traditional', 23, 250, 'we_wish_you'),             --  51.7 s, 2.17 taps/s, difficulty 33.1
    (24, 'William Tell Overture',          'Rossini',     24, 260, 'william_tell'),            --  68.3 s, 2.23 taps/s, difficulty 34.5
    (25, 'Greensleeves',                   'Traditional', 25, 270, 'greensleeves'),            --  57.9 s, 2.47 taps/s, difficulty 35.0
    (26, 'Hall of the Mountain King',      'Grieg',       26, 280, 'mountain_king'),           --  83.2 s, 2.45 taps/s, difficulty 35.3
    (27, 'Symphony No. 40',                'Mozart',      27, 290, 'symphony_40'),             --  68.8 s, 2.34 taps/s, difficulty 36.9
    (28, 'Turkish March',                  'Mozart',      28, 300, 'turkish_march'),           --  64.4 s, 2.44 taps/s, difficulty 38.1
    (29, 'Oh! Susanna',                    'Foster',      29, 310, 'oh_susanna'),              --  58.2 s, 2.78 taps/s, difficulty 38.5
    (30, 'The Entertainer',                'Joplin',      30, 320, 'the_entertainer'),         --  68.8 s, 2.35 taps/s, difficulty 39.1
    (31, 'Für Elise',                      'Beethoven',   31, 330, 'fur_elise'),               --  64.5 s, 2.70 taps/s, difficulty 42.7
    (32, 'Can-Can',                        'Offenbach',   32, 340, 'can_can'),                 --  68.3 s, 2.75 taps/s, difficulty 42.7
    (33, 'Prelude in C',                   'Bach',        33, 350, 'prelude_in_c');            --  85.3 s, 2.71 taps/s, difficulty 43.0
