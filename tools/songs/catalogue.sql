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
    (  0, 'Twinkle Twinkle Little Star',       'Traditional',    0,    0, 'twinkle_twinkle',             0, 2),  --  59.2 s, 2.16 taps/s, peak 2.4
    (  1, 'Largo (New World)',                 'Dvorak',         1,   30, 'largo',                       1, 1),  --  80.0 s, 0.70 taps/s, peak 1.2
    ( 57, 'Gymnopédie No. 1',                  'Satie',          2,   40, 'gymnopedie',                  2, 1),  --  52.0 s, 0.56 taps/s, peak 1.4
    ( 47, 'Kumbaya',                           'Traditional',    3,   50, 'kumbaya',                     3, 1),  --  96.0 s, 0.89 taps/s, peak 1.4
    (  3, 'Amazing Grace',                     'Traditional',    4,   60, 'amazing_grace',               4, 1),  --  64.7 s, 1.04 taps/s, peak 1.6
    (  2, 'Sakura Sakura',                     'Traditional',    5,   70, 'sakura_sakura',               5, 1),  --  89.6 s, 1.12 taps/s, peak 1.6
    (  8, 'Scarborough Fair',                  'Traditional',    6,   80, 'scarborough_fair',            6, 1),  --  60.8 s, 1.17 taps/s, peak 1.8
    ( 63, 'My Bonnie Lies over the Ocean',     'Traditional',    7,   90, 'my_bonnie',                   7, 1),  -- 101.3 s, 1.17 taps/s, peak 1.8
    ( 10, 'Silent Night',                      'Gruber',         8,  100, 'silent_night',                8, 1),  --  76.8 s, 1.21 taps/s, peak 1.8
    ( 46, 'Michael, Row the Boat Ashore',      'Traditional',    9,  110, 'michael_row',                 9, 1),  --  57.6 s, 1.22 taps/s, peak 1.8
    (  7, 'Auld Lang Syne',                    'Traditional',   10,  120, 'auld_lang_syne',             10, 1),  --  64.7 s, 1.31 taps/s, peak 1.8
    ( 44, 'Au Clair de la Lune',               'Traditional',   11,  130, 'au_clair_de_la_lune',        11, 1),  --  64.0 s, 1.39 taps/s, peak 1.8
    ( 53, 'O Come, All Ye Faithful',           'Wade',          12,  140, 'o_come_all_ye_faithful',     12, 1),  --  85.9 s, 1.43 taps/s, peak 1.8
    ( 12, 'London Bridge',                     'Traditional',   13,  150, 'london_bridge',              13, 1),  --  51.2 s, 1.45 taps/s, peak 1.8
    (  5, 'When the Saints',                   'Traditional',   14,  160, 'when_the_saints',            14, 1),  --  76.4 s, 1.35 taps/s, peak 2.0
    (  4, 'Mary Had a Little Lamb',            'Traditional',   15,  170, 'mary_had_a_little_lamb',     15, 1),  --  57.6 s, 1.37 taps/s, peak 2.0
    ( 11, 'Lullaby',                           'Brahms',        16,  180, 'lullaby',                    16, 2),  --  64.0 s, 1.61 taps/s, peak 2.0
    ( 52, 'God Rest Ye Merry, Gentlemen',      'Traditional',   17,  190, 'god_rest_ye',                17, 2),  --  98.1 s, 1.62 taps/s, peak 2.0
    ( 49, 'Jasmine Flower',                    'Traditional',   18,  200, 'jasmine_flower',             18, 2),  --  76.8 s, 1.59 taps/s, peak 2.2
    ( 14, 'Ode to Joy',                        'Beethoven',     19,  210, 'ode_to_joy',                 19, 2),  --  76.8 s, 1.63 taps/s, peak 2.2
    ( 15, 'Jingle Bells',                      'Pierpont',      20,  220, 'jingle_bells',               20, 2),  -- 102.4 s, 1.47 taps/s, peak 2.4
    (  6, 'Swan Lake',                         'Tchaikovsky',   21,  230, 'swan_lake',                  21, 2),  --  67.2 s, 1.52 taps/s, peak 2.4
    ( 16, 'Morning Mood',                      'Grieg',         22,  240, 'morning_mood',               22, 2),  --  60.0 s, 1.83 taps/s, peak 2.2
    ( 13, 'Frère Jacques',                     'Traditional',   23,  250, 'frere_jacques',              23, 2),  --  62.4 s, 1.60 taps/s, peak 2.6
    (  9, 'Arirang',                           'Traditional',   24,  260, 'arirang',                    24, 2),  --  76.8 s, 1.65 taps/s, peak 2.6
    ( 17, 'Clementine',                        'Traditional',   25,  270, 'clementine',                 25, 2),  --  48.7 s, 1.87 taps/s, peak 2.4
    ( 59, 'This Old Man',                      'Traditional',   26,  280, 'this_old_man',               26, 2),  --  76.8 s, 1.73 taps/s, peak 2.6
    ( 48, 'Old MacDonald Had a Farm',          'Traditional',   27,  290, 'old_macdonald',              27, 2),  --  85.3 s, 1.71 taps/s, peak 2.8
    ( 50, 'Deck the Halls',                    'Traditional',   28,  300, 'deck_the_halls',             28, 2),  --  68.3 s, 2.01 taps/s, peak 2.6
    ( 19, 'The Blue Danube',                   'Strauss',       29,  310, 'blue_danube',                29, 2),  --  64.3 s, 2.07 taps/s, peak 2.6
    ( 61, 'Itsy Bitsy Spider',                 'Traditional',   30,  320, 'itsy_bitsy_spider',          30, 2),  --  72.3 s, 2.09 taps/s, peak 2.6
    ( 51, 'Joy to the World',                  'Mason',         31,  330, 'joy_to_the_world',           31, 2),  --  60.8 s, 1.89 taps/s, peak 2.8
    ( 20, 'Row, Row, Row Your Boat',           'Traditional',   32,  340, 'row_your_boat',              32, 2),  --  61.2 s, 1.83 taps/s, peak 3.0
    ( 18, 'Yankee Doodle',                     'Traditional',   33,  350, 'yankee_doodle',              33, 3),  --  51.2 s, 2.15 taps/s, peak 2.8
    ( 27, 'Symphony No. 40',                   'Mozart',        34,  360, 'symphony_40',                34, 3),  --  68.8 s, 2.35 taps/s, peak 2.6
    ( 23, 'Merry Christmas',                   'Traditional',   35,  370, 'we_wish_you',                35, 3),  --  51.7 s, 2.18 taps/s, peak 2.8
    ( 60, 'Pop Goes the Weasel',               'Traditional',   36,  380, 'pop_goes_the_weasel',        36, 3),  --  51.2 s, 2.19 taps/s, peak 2.8
    ( 54, 'Eine kleine Nachtmusik',            'Mozart',        37,  390, 'eine_kleine_nachtmusik',     37, 3),  --  57.2 s, 2.05 taps/s, peak 3.0
    ( 22, 'Minuet in G',                       'Bach',          38,  400, 'minuet_in_g',                38, 3),  -- 115.2 s, 2.19 taps/s, peak 3.0
    ( 30, 'The Entertainer',                   'Joplin',        39,  410, 'the_entertainer',            39, 3),  --  68.8 s, 2.28 taps/s, peak 3.4
    ( 25, 'Greensleeves',                      'Traditional',   40,  420, 'greensleeves',               40, 3),  --  57.9 s, 2.49 taps/s, peak 3.2
    ( 45, 'Alouette',                          'Traditional',   41,  430, 'alouette',                   41, 3),  --  50.4 s, 2.66 taps/s, peak 3.2
    ( 26, 'Hall of the Mountain King',         'Grieg',         42,  440, 'mountain_king',              42, 3),  --  83.2 s, 2.46 taps/s, peak 3.4
    ( 29, 'Oh! Susanna',                       'Foster',        43,  450, 'oh_susanna',                 43, 3),  --  63.0 s, 2.68 taps/s, peak 3.2
    ( 21, 'Canon in D',                        'Pachelbel',     44,  460, 'canon_in_d',                 44, 4),  --  72.5 s, 1.90 taps/s, peak 4.0
    ( 31, 'Für Elise',                         'Beethoven',     45,  470, 'fur_elise',                  45, 4),  --  64.5 s, 2.71 taps/s, peak 3.2
    ( 33, 'Prelude in C',                      'Bach',          46,  480, 'prelude_in_c',               46, 4),  --  85.3 s, 2.72 taps/s, peak 3.2
    ( 62, 'Surprise Symphony',                 'Haydn',         47,  490, 'surprise_symphony',          47, 4),  --  48.0 s, 2.81 taps/s, peak 3.2
    ( 28, 'Turkish March',                     'Mozart',        48,  500, 'turkish_march',              48, 4),  --  64.4 s, 2.51 taps/s, peak 3.6
    ( 56, 'Jesu, Joy of Man''s Desiring',      'Bach',          49,  510, 'jesu_joy',                   49, 4),  --  48.0 s, 2.94 taps/s, peak 3.2
    ( 32, 'Can-Can',                           'Offenbach',     50,  520, 'can_can',                    50, 4),  --  68.3 s, 2.77 taps/s, peak 3.4
    ( 24, 'William Tell Overture',             'Rossini',       51,  530, 'william_tell',               51, 4),  --  51.2 s, 2.99 taps/s, peak 3.6
    ( 58, 'Moonlight Sonata',                  'Beethoven',     52,  540, 'moonlight_sonata',           52, 4),  --  64.0 s, 3.06 taps/s, peak 3.6
    ( 55, 'Spring',                            'Vivaldi',       53,  550, 'spring',                     53, 5),  --  64.0 s, 3.48 taps/s, peak 5.8
    ( 35, 'Sonata Facile',                     'Mozart',        54,  560, 'sonata_facile',              54, 5),  --  80.0 s, 3.67 taps/s, peak 6.4
    ( 38, 'Korobeiniki',                       'Traditional',   55,  570, 'korobeiniki',                55, 5),  --  51.2 s, 4.71 taps/s, peak 6.6
    ( 36, 'Invention No. 1',                   'Bach',          56,  580, 'invention_1',                56, 5),  --  60.8 s, 5.16 taps/s, peak 6.4
    ( 39, 'Prelude in C Minor',                'Bach',          57,  590, 'prelude_in_c_minor',         57, 5),  --  57.6 s, 5.66 taps/s, peak 6.4
    ( 43, 'La Cucaracha',                      'Traditional',   58,  600, 'la_cucaracha',               58, 5),  --  51.0 s, 5.12 taps/s, peak 7.0
    ( 34, 'Flight of the Bumblebee',           'Rimsky-Korsakov',  59,  610, 'bumblebee',                  59, 5),  --  78.4 s, 6.03 taps/s, peak 6.4
    ( 41, 'Drunken Sailor',                    'Traditional',   60,  620, 'drunken_sailor',             60, 5),  --  51.2 s, 5.33 taps/s, peak 7.2
    ( 42, 'Camptown Races',                    'Foster',        61,  630, 'camptown_races',             61, 5),  --  51.2 s, 6.07 taps/s, peak 7.0
    ( 40, 'Chopsticks',                        'Allen',         62,  640, 'chopsticks',                 62, 5),  --  57.6 s, 6.39 taps/s, peak 6.8
    ( 37, 'The Irish Washerwoman',             'Traditional',   63,  650, 'irish_washerwoman',          63, 5);  --  48.4 s, 6.45 taps/s, peak 6.8
