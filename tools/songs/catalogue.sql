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
    (  0, 'Twinkle Twinkle Little Star',       'Traditional',    0,    0, 'twinkle_twinkle',             0, 2),  --  48.4 s, 1.76 taps/s, peak 2.0
    (  1, 'Largo (New World)',                 'Dvorak',         1,   30, 'largo',                       1, 1),  --  80.0 s, 0.69 taps/s, peak 1.1
    ( 57, 'Gymnopédie No. 1',                  'Satie',          2,   40, 'gymnopedie',                  2, 1),  --  83.2 s, 0.70 taps/s, peak 1.4
    ( 67, 'Kōjō no Tsuki',                     'Taki',           3,   50, 'kojo_no_tsuki',               3, 1),  -- 102.4 s, 0.94 taps/s, peak 1.4
    ( 47, 'Kumbaya',                           'Traditional',    4,   60, 'kumbaya',                     4, 1),  --  96.0 s, 0.97 taps/s, peak 1.4
    (  3, 'Amazing Grace',                     'Traditional',    5,   70, 'amazing_grace',               5, 1),  --  64.7 s, 1.02 taps/s, peak 1.6
    (  2, 'Sakura Sakura',                     'Traditional',    6,   80, 'sakura_sakura',               6, 1),  --  89.6 s, 1.12 taps/s, peak 1.6
    ( 46, 'Michael, Row the Boat Ashore',      'Traditional',    7,   90, 'michael_row',                 7, 1),  --  57.6 s, 1.20 taps/s, peak 1.6
    (  7, 'Auld Lang Syne',                    'Traditional',    8,  100, 'auld_lang_syne',              8, 1),  --  64.7 s, 1.30 taps/s, peak 1.6
    (  8, 'Scarborough Fair',                  'Traditional',    9,  110, 'scarborough_fair',            9, 1),  --  60.8 s, 1.16 taps/s, peak 1.8
    ( 63, 'My Bonnie Lies over the Ocean',     'Traditional',   10,  120, 'my_bonnie',                  10, 1),  -- 101.3 s, 1.17 taps/s, peak 1.8
    ( 10, 'Silent Night',                      'Gruber',        11,  130, 'silent_night',               11, 1),  --  76.8 s, 1.20 taps/s, peak 1.8
    ( 44, 'Au Clair de la Lune',               'Traditional',   12,  140, 'au_clair_de_la_lune',        12, 1),  --  64.0 s, 1.38 taps/s, peak 1.6
    (  5, 'When the Saints',                   'Traditional',   13,  150, 'when_the_saints',            13, 1),  --  76.4 s, 1.31 taps/s, peak 1.8
    ( 11, 'Brahms'' Lullaby',                  'Brahms',        14,  160, 'lullaby',                    14, 1),  --  76.8 s, 1.33 taps/s, peak 1.8
    (  4, 'Mary Had a Little Lamb',            'Traditional',   15,  170, 'mary_had_a_little_lamb',     15, 1),  --  57.6 s, 1.36 taps/s, peak 1.9
    ( 12, 'London Bridge',                     'Traditional',   16,  180, 'london_bridge',              16, 1),  --  51.2 s, 1.42 taps/s, peak 1.8
    ( 53, 'O Come, All Ye Faithful',           'Wade',          17,  190, 'o_come_all_ye_faithful',     17, 1),  --  85.9 s, 1.42 taps/s, peak 1.8
    (  6, 'Swan Lake',                         'Tchaikovsky',   18,  200, 'swan_lake',                  18, 2),  --  67.2 s, 1.42 taps/s, peak 2.1
    ( 52, 'God Rest Ye Merry, Gentlemen',      'Traditional',   19,  210, 'god_rest_ye',                19, 2),  --  85.3 s, 1.57 taps/s, peak 2.0
    ( 15, 'Jingle Bells',                      'Pierpont',      20,  220, 'jingle_bells',               20, 2),  -- 102.4 s, 1.47 taps/s, peak 2.2
    ( 49, 'Jasmine Flower',                    'Traditional',   21,  230, 'jasmine_flower',             21, 2),  --  76.8 s, 1.58 taps/s, peak 2.2
    ( 14, 'Ode to Joy',                        'Beethoven',     22,  240, 'ode_to_joy',                 22, 2),  --  76.8 s, 1.62 taps/s, peak 2.2
    ( 70, 'March of the Wooden Soldiers',      'Tchaikovsky',   23,  250, 'wooden_soldiers',            23, 2),  --  76.8 s, 1.64 taps/s, peak 2.2
    ( 16, 'Morning Mood',                      'Grieg',         24,  260, 'morning_mood',               24, 2),  --  60.0 s, 1.82 taps/s, peak 2.0
    ( 17, 'Clementine',                        'Traditional',   25,  270, 'clementine',                 25, 2),  --  48.7 s, 1.85 taps/s, peak 2.2
    ( 71, 'Träumerei',                         'Schumann',      26,  280, 'traumerei',                  26, 2),  --  77.6 s, 1.57 taps/s, peak 2.6
    ( 13, 'Frère Jacques',                     'Traditional',   27,  290, 'frere_jacques',              27, 2),  --  62.4 s, 1.58 taps/s, peak 2.6
    (  9, 'Arirang',                           'Traditional',   28,  300, 'arirang',                    28, 2),  --  76.8 s, 1.64 taps/s, peak 2.6
    ( 59, 'This Old Man',                      'Traditional',   29,  310, 'this_old_man',               29, 2),  --  76.8 s, 1.72 taps/s, peak 2.6
    ( 58, 'Moonlight Sonata',                  'Beethoven',     30,  320, 'moonlight_sonata',           30, 2),  --  91.2 s, 1.73 taps/s, peak 2.6
    ( 50, 'Deck the Halls',                    'Traditional',   31,  330, 'deck_the_halls',             31, 2),  --  68.3 s, 2.00 taps/s, peak 2.5
    ( 48, 'Old MacDonald Had a Farm',          'Traditional',   32,  340, 'old_macdonald',              32, 2),  --  85.3 s, 1.70 taps/s, peak 2.8
    ( 19, 'The Blue Danube',                   'Strauss',       33,  350, 'blue_danube',                33, 2),  --  66.3 s, 2.14 taps/s, peak 2.4
    ( 61, 'Itsy Bitsy Spider',                 'Traditional',   34,  360, 'itsy_bitsy_spider',          34, 2),  --  72.3 s, 2.08 taps/s, peak 2.6
    ( 51, 'Joy to the World',                  'Mason',         35,  370, 'joy_to_the_world',           35, 2),  --  60.8 s, 1.88 taps/s, peak 2.8
    ( 20, 'Row, Row, Row Your Boat',           'Traditional',   36,  380, 'row_your_boat',              36, 2),  --  61.2 s, 1.81 taps/s, peak 3.0
    ( 72, 'Nocturne Op. 9 No. 2',              'Chopin',        37,  390, 'nocturne_op9_2',             37, 3),  -- 102.9 s, 1.31 taps/s, peak 3.6
    ( 27, 'Symphony No. 40',                   'Mozart',        38,  400, 'symphony_40',                38, 3),  --  68.8 s, 2.34 taps/s, peak 2.6
    ( 23, 'We Wish You a Merry Christmas',     'Traditional',   39,  410, 'we_wish_you',                39, 3),  --  51.7 s, 2.17 taps/s, peak 2.8
    ( 60, 'Pop Goes the Weasel',               'Traditional',   40,  420, 'pop_goes_the_weasel',        40, 3),  --  51.2 s, 2.17 taps/s, peak 2.8
    ( 22, 'Minuet in G',                       'Bach',          41,  430, 'minuet_in_g',                41, 3),  -- 115.2 s, 2.19 taps/s, peak 3.0
    ( 69, 'The Stars and Stripes Forever',     'Sousa',         42,  440, 'stars_and_stripes',          42, 3),  --  84.8 s, 1.83 taps/s, peak 3.4
    ( 30, 'The Entertainer',                   'Joplin',        43,  450, 'the_entertainer',            43, 3),  --  68.8 s, 2.24 taps/s, peak 3.4
    ( 54, 'Eine kleine Nachtmusik',            'Mozart',        44,  460, 'eine_kleine_nachtmusik',     44, 3),  --  74.7 s, 2.26 taps/s, peak 3.4
    ( 25, 'Greensleeves',                      'Traditional',   45,  470, 'greensleeves',               45, 3),  --  57.9 s, 2.47 taps/s, peak 3.2
    ( 45, 'Alouette',                          'Traditional',   46,  480, 'alouette',                   46, 3),  --  50.4 s, 2.64 taps/s, peak 3.0
    ( 41, 'Drunken Sailor',                    'Traditional',   47,  490, 'drunken_sailor',             47, 3),  --  51.2 s, 2.33 taps/s, peak 3.4
    ( 33, 'Prelude in C',                      'Bach',          48,  500, 'prelude_in_c',               48, 3),  --  85.3 s, 2.71 taps/s, peak 3.0
    ( 62, 'Surprise Symphony',                 'Haydn',         49,  510, 'surprise_symphony',          49, 3),  --  48.0 s, 2.77 taps/s, peak 3.0
    ( 21, 'Canon in D',                        'Pachelbel',     50,  520, 'canon_in_d',                 50, 3),  --  55.5 s, 2.04 taps/s, peak 3.8
    ( 38, 'Korobeiniki',                       'Traditional',   51,  530, 'korobeiniki',                51, 3),  --  51.2 s, 2.45 taps/s, peak 3.4
    ( 26, 'Hall of the Mountain King',         'Grieg',         52,  540, 'mountain_king',              52, 3),  --  83.2 s, 2.45 taps/s, peak 3.4
    ( 29, 'Oh! Susanna',                       'Foster',        53,  550, 'oh_susanna',                 53, 3),  --  63.0 s, 2.67 taps/s, peak 3.2
    ( 56, 'Jesu, Joy of Man''s Desiring',      'Bach',          54,  560, 'jesu_joy',                   54, 4),  --  48.0 s, 2.92 taps/s, peak 3.0
    ( 43, 'La Cucaracha',                      'Traditional',   55,  570, 'la_cucaracha',               55, 4),  --  51.0 s, 2.67 taps/s, peak 3.5
    ( 32, 'Can-Can',                           'Offenbach',     56,  580, 'can_can',                    56, 4),  --  68.3 s, 2.76 taps/s, peak 3.4
    ( 24, 'William Tell Overture',             'Rossini',       57,  590, 'william_tell',               57, 4),  --  51.2 s, 2.97 taps/s, peak 3.6
    ( 31, 'Für Elise',                         'Beethoven',     58,  600, 'fur_elise',                  58, 4),  --  70.9 s, 2.79 taps/s, peak 3.8
    ( 28, 'Turkish March',                     'Mozart',        59,  610, 'turkish_march',              59, 4),  --  77.6 s, 2.84 taps/s, peak 3.8
    ( 18, 'Yankee Doodle',                     'Traditional',   60,  620, 'yankee_doodle',              60, 4),  --  51.2 s, 3.21 taps/s, peak 3.5
    ( 65, 'Minute Waltz',                      'Chopin',        61,  630, 'minute_waltz',               61, 4),  --  64.8 s, 3.15 taps/s, peak 3.8
    ( 64, 'Maple Leaf Rag',                    'Joplin',        62,  640, 'maple_leaf_rag',             62, 4),  --  52.6 s, 3.22 taps/s, peak 3.8
    ( 73, 'Carmen Prelude',                    'Bizet',         63,  650, 'carmen_prelude',             63, 4),  -- 104.0 s, 2.47 taps/s, peak 4.8
    ( 35, 'Sonata Facile',                     'Mozart',        64,  660, 'sonata_facile',              64, 4),  --  54.4 s, 2.45 taps/s, peak 5.0
    ( 55, 'Spring (The Four Seasons)',         'Vivaldi',       65,  670, 'spring',                     65, 4),  --  64.0 s, 2.86 taps/s, peak 5.0
    ( 68, 'Toccata in D minor',                'Bach',          66,  680, 'toccata_in_d_minor',         66, 4),  --  52.8 s, 2.88 taps/s, peak 5.0
    ( 42, 'Camptown Races',                    'Foster',        67,  690, 'camptown_races',             67, 5),  --  51.2 s, 3.75 taps/s, peak 4.4
    ( 40, 'Chopsticks',                        'Allen',         68,  700, 'chopsticks',                 68, 5),  --  57.6 s, 3.99 taps/s, peak 4.2
    ( 66, 'Symphony No. 5',                    'Beethoven',     69,  710, 'symphony_5',                 69, 5),  --  47.0 s, 3.37 taps/s, peak 5.0
    ( 36, 'Invention No. 1',                   'Bach',          70,  720, 'invention_1',                70, 5),  --  70.2 s, 3.38 taps/s, peak 5.0
    ( 39, 'Prelude in C Minor',                'Bach',          71,  730, 'prelude_in_c_minor',         71, 5),  --  51.2 s, 4.71 taps/s, peak 5.0
    ( 34, 'Flight of the Bumblebee',           'Rimsky-Korsakov',  72,  740, 'bumblebee',                  72, 5),  --  78.4 s, 4.80 taps/s, peak 5.0
    ( 37, 'The Irish Washerwoman',             'Traditional',   73,  750, 'irish_washerwoman',          73, 5);  --  48.4 s, 4.90 taps/s, peak 5.0
