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
    ( 95, 'Gymnopédie No. 3',                  'Satie',          1,   30, 'gymnopedie_3',                1, 1),  -- 134.4 s, 0.63 taps/s, peak 1.4
    ( 57, 'Gymnopédie No. 1',                  'Satie',          2,   40, 'gymnopedie',                  2, 1),  --  83.2 s, 0.70 taps/s, peak 1.4
    ( 67, 'Kōjō no Tsuki',                     'Taki',           3,   50, 'kojo_no_tsuki',               3, 1),  -- 102.4 s, 0.94 taps/s, peak 1.4
    ( 94, 'Pathétique Sonata (Adagio)',        'Beethoven',      4,   60, 'pathetique_adagio',           4, 1),  --  51.2 s, 0.90 taps/s, peak 1.4
    ( 47, 'Kumbaya',                           'Traditional',    5,   70, 'kumbaya',                     5, 1),  --  96.0 s, 0.97 taps/s, peak 1.4
    ( 83, 'Nearer, My God, to Thee',           'Mason',          6,   80, 'nearer_my_god',               6, 1),  --  85.3 s, 1.03 taps/s, peak 1.4
    (  3, 'Amazing Grace',                     'Traditional',    7,   90, 'amazing_grace',               7, 1),  --  64.7 s, 1.02 taps/s, peak 1.6
    (  1, 'Largo (New World)',                 'Dvorak',         8,  100, 'largo',                       8, 1),  --  62.4 s, 1.06 taps/s, peak 1.6
    (  2, 'Sakura Sakura',                     'Traditional',    9,  110, 'sakura_sakura',               9, 1),  --  89.6 s, 1.12 taps/s, peak 1.6
    ( 46, 'Michael, Row the Boat Ashore',      'Traditional',   10,  120, 'michael_row',                10, 1),  --  57.6 s, 1.20 taps/s, peak 1.6
    (  7, 'Auld Lang Syne',                    'Traditional',   11,  130, 'auld_lang_syne',             11, 1),  --  64.7 s, 1.30 taps/s, peak 1.6
    (  8, 'Scarborough Fair',                  'Traditional',   12,  140, 'scarborough_fair',           12, 1),  --  60.8 s, 1.16 taps/s, peak 1.8
    ( 76, 'La Marseillaise',                   'Rouget-de-Lisle',  13,  150, 'la_marseillaise',            13, 1),  --  90.6 s, 1.16 taps/s, peak 1.8
    ( 63, 'My Bonnie Lies over the Ocean',     'Traditional',   14,  160, 'my_bonnie',                  14, 1),  -- 101.3 s, 1.17 taps/s, peak 1.8
    ( 10, 'Silent Night',                      'Gruber',        15,  170, 'silent_night',               15, 1),  --  76.8 s, 1.20 taps/s, peak 1.8
    ( 44, 'Au Clair de la Lune',               'Traditional',   16,  180, 'au_clair_de_la_lune',        16, 1),  --  64.0 s, 1.38 taps/s, peak 1.6
    (  5, 'When the Saints',                   'Traditional',   17,  190, 'when_the_saints',            17, 1),  --  76.4 s, 1.31 taps/s, peak 1.8
    ( 11, 'Brahms'' Lullaby',                  'Brahms',        18,  200, 'lullaby',                    18, 1),  --  76.8 s, 1.33 taps/s, peak 1.8
    (  4, 'Mary Had a Little Lamb',            'Traditional',   19,  210, 'mary_had_a_little_lamb',     19, 1),  --  57.6 s, 1.36 taps/s, peak 1.9
    ( 12, 'London Bridge',                     'Traditional',   20,  220, 'london_bridge',              20, 1),  --  51.2 s, 1.42 taps/s, peak 1.8
    ( 53, 'O Come, All Ye Faithful',           'Wade',          21,  230, 'o_come_all_ye_faithful',     21, 1),  --  85.9 s, 1.42 taps/s, peak 1.8
    ( 84, 'Good King Wenceslas',               'Traditional',   22,  240, 'good_king_wenceslas',        22, 1),  --  72.5 s, 1.46 taps/s, peak 1.8
    ( 77, 'New World Symphony (Finale)',       'Dvorak',        23,  250, 'new_world_finale',           23, 1),  --  76.8 s, 1.29 taps/s, peak 2.0
    ( 25, 'Greensleeves',                      'Traditional',   24,  260, 'greensleeves',               24, 2),  -- 102.9 s, 1.37 taps/s, peak 2.0
    (  6, 'Swan Lake',                         'Tchaikovsky',   25,  270, 'swan_lake',                  25, 2),  --  67.2 s, 1.42 taps/s, peak 2.1
    ( 88, 'Consolation No. 3',                 'Liszt',         26,  280, 'consolation_3',              26, 2),  --  73.2 s, 0.96 taps/s, peak 2.6
    ( 52, 'God Rest Ye Merry, Gentlemen',      'Traditional',   27,  290, 'god_rest_ye',                27, 2),  --  85.9 s, 1.56 taps/s, peak 2.0
    ( 15, 'Jingle Bells',                      'Pierpont',      28,  300, 'jingle_bells',               28, 2),  -- 102.4 s, 1.47 taps/s, peak 2.2
    ( 49, 'Jasmine Flower',                    'Traditional',   29,  310, 'jasmine_flower',             29, 2),  --  76.8 s, 1.58 taps/s, peak 2.2
    ( 14, 'Ode to Joy',                        'Beethoven',     30,  320, 'ode_to_joy',                 30, 2),  --  76.8 s, 1.62 taps/s, peak 2.2
    ( 89, 'Ave Maria',                         'Schubert',      31,  330, 'ave_maria',                  31, 2),  --  76.8 s, 1.24 taps/s, peak 2.6
    ( 70, 'March of the Wooden Soldiers',      'Tchaikovsky',   32,  340, 'wooden_soldiers',            32, 2),  --  76.8 s, 1.64 taps/s, peak 2.2
    ( 16, 'Morning Mood',                      'Grieg',         33,  350, 'morning_mood',               33, 2),  --  60.0 s, 1.82 taps/s, peak 2.0
    ( 85, 'The Loreley',                       'Silcher',       34,  360, 'loreley',                    34, 2),  --  77.2 s, 1.68 taps/s, peak 2.2
    ( 17, 'Clementine',                        'Traditional',   35,  370, 'clementine',                 35, 2),  --  48.7 s, 1.85 taps/s, peak 2.2
    ( 71, 'Träumerei',                         'Schumann',      36,  380, 'traumerei',                  36, 2),  --  77.6 s, 1.57 taps/s, peak 2.6
    ( 13, 'Frère Jacques',                     'Traditional',   37,  390, 'frere_jacques',              37, 2),  --  62.4 s, 1.58 taps/s, peak 2.6
    ( 75, 'The Last Rose of Summer',           'Traditional',   38,  400, 'last_rose_of_summer',        38, 2),  --  87.2 s, 1.80 taps/s, peak 2.4
    ( 90, 'Wedding Day at Troldhaugen',        'Grieg',         39,  410, 'wedding_day',                39, 2),  --  63.2 s, 1.84 taps/s, peak 2.4
    ( 86, 'Old French Song',                   'Tchaikovsky',   40,  420, 'old_french_song',            40, 2),  --  51.6 s, 1.84 taps/s, peak 2.4
    (  9, 'Arirang',                           'Traditional',   41,  430, 'arirang',                    41, 2),  --  76.8 s, 1.64 taps/s, peak 2.6
    ( 59, 'This Old Man',                      'Traditional',   42,  440, 'this_old_man',               42, 2),  --  76.8 s, 1.72 taps/s, peak 2.6
    ( 58, 'Moonlight Sonata',                  'Beethoven',     43,  450, 'moonlight_sonata',           43, 2),  --  91.2 s, 1.73 taps/s, peak 2.6
    ( 50, 'Deck the Halls',                    'Traditional',   44,  460, 'deck_the_halls',             44, 2),  --  68.3 s, 2.00 taps/s, peak 2.5
    ( 48, 'Old MacDonald Had a Farm',          'Traditional',   45,  470, 'old_macdonald',              45, 2),  --  85.3 s, 1.70 taps/s, peak 2.8
    ( 19, 'The Blue Danube',                   'Strauss',       46,  480, 'blue_danube',                46, 2),  --  66.3 s, 2.14 taps/s, peak 2.4
    ( 81, 'Andante Grazioso (K. 331)',         'Mozart',        47,  490, 'andante_grazioso',           47, 2),  --  86.4 s, 1.95 taps/s, peak 2.6
    ( 60, 'Pop Goes the Weasel',               'Traditional',   48,  500, 'pop_goes_the_weasel',        48, 2),  --  76.8 s, 2.07 taps/s, peak 2.6
    ( 61, 'Itsy Bitsy Spider',                 'Traditional',   49,  510, 'itsy_bitsy_spider',          49, 2),  --  72.3 s, 2.08 taps/s, peak 2.6
    ( 51, 'Joy to the World',                  'Mason',         50,  520, 'joy_to_the_world',           50, 2),  --  60.8 s, 1.88 taps/s, peak 2.8
    ( 20, 'Row, Row, Row Your Boat',           'Traditional',   51,  530, 'row_your_boat',              51, 2),  --  61.2 s, 1.81 taps/s, peak 3.0
    ( 80, 'Thunder and Lightning Polka',       'Strauss',       52,  540, 'thunder_and_lightning',      52, 2),  -- 120.0 s, 1.84 taps/s, peak 3.0
    ( 87, 'Bethena',                           'Joplin',        53,  550, 'bethena',                    53, 2),  --  51.2 s, 2.09 taps/s, peak 2.8
    ( 72, 'Nocturne Op. 9 No. 2',              'Chopin',        54,  560, 'nocturne_op9_2',             54, 3),  -- 102.9 s, 1.31 taps/s, peak 3.6
    ( 27, 'Symphony No. 40',                   'Mozart',        55,  570, 'symphony_40',                55, 3),  --  68.8 s, 2.34 taps/s, peak 2.6
    ( 23, 'We Wish You a Merry Christmas',     'Traditional',   56,  580, 'we_wish_you',                56, 3),  --  51.7 s, 2.17 taps/s, peak 2.8
    ( 79, 'Brindisi (La Traviata)',            'Verdi',         57,  590, 'brindisi',                   57, 3),  --  54.4 s, 2.12 taps/s, peak 3.0
    ( 22, 'Minuet in G',                       'Bach',          58,  600, 'minuet_in_g',                58, 3),  -- 115.2 s, 2.19 taps/s, peak 3.0
    ( 69, 'The Stars and Stripes Forever',     'Sousa',         59,  610, 'stars_and_stripes',          59, 3),  --  84.8 s, 1.83 taps/s, peak 3.4
    ( 93, 'Arabesque (Burgmüller)',            'Burgmuller',    60,  620, 'arabesque',                  60, 3),  --  46.4 s, 2.20 taps/s, peak 3.4
    ( 30, 'The Entertainer',                   'Joplin',        61,  630, 'the_entertainer',            61, 3),  --  68.8 s, 2.24 taps/s, peak 3.4
    ( 54, 'Eine kleine Nachtmusik',            'Mozart',        62,  640, 'eine_kleine_nachtmusik',     62, 3),  --  74.7 s, 2.26 taps/s, peak 3.4
    ( 45, 'Alouette',                          'Traditional',   63,  650, 'alouette',                   63, 3),  --  50.4 s, 2.64 taps/s, peak 3.0
    ( 41, 'Drunken Sailor',                    'Traditional',   64,  660, 'drunken_sailor',             64, 3),  --  51.2 s, 2.33 taps/s, peak 3.4
    ( 55, 'Spring (The Four Seasons)',         'Vivaldi',       65,  670, 'spring',                     65, 3),  --  54.8 s, 2.34 taps/s, peak 3.4
    ( 26, 'Hall of the Mountain King',         'Grieg',         66,  680, 'mountain_king',              66, 3),  --  79.2 s, 2.54 taps/s, peak 3.2
    ( 33, 'Prelude in C',                      'Bach',          67,  690, 'prelude_in_c',               67, 3),  --  85.3 s, 2.71 taps/s, peak 3.0
    ( 62, 'Surprise Symphony',                 'Haydn',         68,  700, 'surprise_symphony',          68, 3),  --  48.0 s, 2.77 taps/s, peak 3.0
    ( 21, 'Canon in D',                        'Pachelbel',     69,  710, 'canon_in_d',                 69, 3),  --  55.5 s, 2.04 taps/s, peak 3.8
    ( 38, 'Korobeiniki',                       'Traditional',   70,  720, 'korobeiniki',                70, 3),  --  51.2 s, 2.45 taps/s, peak 3.4
    ( 82, 'Moment Musical No. 3',              'Schubert',      71,  730, 'moment_musical_3',           71, 3),  -- 121.6 s, 2.46 taps/s, peak 3.4
    ( 29, 'Oh! Susanna',                       'Foster',        72,  740, 'oh_susanna',                 72, 3),  --  63.0 s, 2.67 taps/s, peak 3.2
    ( 56, 'Jesu, Joy of Man''s Desiring',      'Bach',          73,  750, 'jesu_joy',                   73, 4),  --  48.0 s, 2.92 taps/s, peak 3.0
    ( 78, 'Solace',                            'Joplin',        74,  760, 'solace',                     74, 4),  --  76.8 s, 2.59 taps/s, peak 3.4
    ( 43, 'La Cucaracha',                      'Traditional',   75,  770, 'la_cucaracha',               75, 4),  --  51.0 s, 2.67 taps/s, peak 3.5
    ( 32, 'Can-Can',                           'Offenbach',     76,  780, 'can_can',                    76, 4),  --  68.3 s, 2.76 taps/s, peak 3.4
    ( 24, 'William Tell Overture',             'Rossini',       77,  790, 'william_tell',               77, 4),  --  51.2 s, 2.97 taps/s, peak 3.6
    ( 31, 'Für Elise',                         'Beethoven',     78,  800, 'fur_elise',                  78, 4),  --  70.9 s, 2.79 taps/s, peak 3.8
    ( 28, 'Turkish March',                     'Mozart',        79,  810, 'turkish_march',              79, 4),  --  77.6 s, 2.84 taps/s, peak 3.8
    ( 18, 'Yankee Doodle',                     'Traditional',   80,  820, 'yankee_doodle',              80, 4),  --  51.2 s, 3.21 taps/s, peak 3.5
    ( 65, 'Minute Waltz',                      'Chopin',        81,  830, 'minute_waltz',               81, 4),  --  64.8 s, 3.15 taps/s, peak 3.8
    ( 64, 'Maple Leaf Rag',                    'Joplin',        82,  840, 'maple_leaf_rag',             82, 4),  --  52.6 s, 3.22 taps/s, peak 3.8
    ( 73, 'Carmen Prelude',                    'Bizet',         83,  850, 'carmen_prelude',             83, 4),  -- 104.0 s, 2.47 taps/s, peak 4.8
    ( 92, 'The Easy Winners',                  'Joplin',        84,  860, 'easy_winners',               84, 4),  --  57.6 s, 3.25 taps/s, peak 4.2
    ( 35, 'Sonata Facile',                     'Mozart',        85,  870, 'sonata_facile',              85, 4),  --  54.4 s, 2.45 taps/s, peak 5.0
    ( 68, 'Toccata in D minor',                'Bach',          86,  880, 'toccata_in_d_minor',         86, 4),  --  52.8 s, 2.88 taps/s, peak 5.0
    ( 74, 'Tambourin',                         'Rameau',        87,  890, 'tambourin',                  87, 5),  -- 100.0 s, 3.13 taps/s, peak 5.0
    ( 42, 'Camptown Races',                    'Foster',        88,  900, 'camptown_races',             88, 5),  --  51.2 s, 3.75 taps/s, peak 4.4
    ( 40, 'Chopsticks',                        'Allen',         89,  910, 'chopsticks',                 89, 5),  --  57.6 s, 3.99 taps/s, peak 4.2
    ( 66, 'Symphony No. 5',                    'Beethoven',     90,  920, 'symphony_5',                 90, 5),  --  47.0 s, 3.37 taps/s, peak 5.0
    ( 36, 'Invention No. 1',                   'Bach',          91,  930, 'invention_1',                91, 5),  --  70.2 s, 3.38 taps/s, peak 5.0
    ( 91, 'Sonatina Op. 36 No. 1',             'Clementi',      92,  940, 'sonatina_op36_1',            92, 5),  --  60.8 s, 3.65 taps/s, peak 5.0
    ( 39, 'Prelude in C Minor',                'Bach',          93,  950, 'prelude_in_c_minor',         93, 5),  --  51.2 s, 4.71 taps/s, peak 5.0
    ( 34, 'Flight of the Bumblebee',           'Rimsky-Korsakov',  94,  960, 'bumblebee',                  94, 5),  --  78.4 s, 4.80 taps/s, peak 5.0
    ( 37, 'The Irish Washerwoman',             'Traditional',   95,  970, 'irish_washerwoman',          95, 5);  --  48.4 s, 4.90 taps/s, peak 5.0
