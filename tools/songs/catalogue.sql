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
    ( 57, 'Gymnopédie No. 1',                  'Satie',          1,   30, 'gymnopedie',                  1, 1),  --  83.2 s, 0.70 taps/s, peak 1.4
    ( 67, 'Kōjō no Tsuki',                     'Taki',           2,   40, 'kojo_no_tsuki',               2, 1),  -- 102.4 s, 0.94 taps/s, peak 1.4
    ( 94, 'Pathétique Sonata (Adagio)',        'Beethoven',      3,   50, 'pathetique_adagio',           3, 1),  --  51.2 s, 0.90 taps/s, peak 1.4
    ( 47, 'Kumbaya',                           'Traditional',    4,   60, 'kumbaya',                     4, 1),  --  96.0 s, 0.97 taps/s, peak 1.4
    ( 83, 'Nearer, My God, to Thee',           'Mason',          5,   70, 'nearer_my_god',               5, 1),  --  85.3 s, 1.03 taps/s, peak 1.4
    (  3, 'Amazing Grace',                     'Traditional',    6,   80, 'amazing_grace',               6, 1),  --  64.7 s, 1.02 taps/s, peak 1.6
    (  1, 'Largo (New World)',                 'Dvorak',         7,   90, 'largo',                       7, 1),  --  62.4 s, 1.06 taps/s, peak 1.6
    (  2, 'Sakura Sakura',                     'Traditional',    8,  100, 'sakura_sakura',               8, 1),  --  89.6 s, 1.12 taps/s, peak 1.6
    ( 46, 'Michael, Row the Boat Ashore',      'Traditional',    9,  110, 'michael_row',                 9, 1),  --  57.6 s, 1.20 taps/s, peak 1.6
    (  7, 'Auld Lang Syne',                    'Traditional',   10,  120, 'auld_lang_syne',             10, 1),  --  64.7 s, 1.30 taps/s, peak 1.6
    (  8, 'Scarborough Fair',                  'Traditional',   11,  130, 'scarborough_fair',           11, 1),  --  60.8 s, 1.16 taps/s, peak 1.8
    ( 76, 'La Marseillaise',                   'Rouget-de-Lisle',  12,  140, 'la_marseillaise',            12, 1),  --  90.6 s, 1.16 taps/s, peak 1.8
    ( 63, 'My Bonnie Lies over the Ocean',     'Traditional',   13,  150, 'my_bonnie',                  13, 1),  -- 101.3 s, 1.17 taps/s, peak 1.8
    ( 10, 'Silent Night',                      'Gruber',        14,  160, 'silent_night',               14, 1),  --  76.8 s, 1.20 taps/s, peak 1.8
    ( 44, 'Au Clair de la Lune',               'Traditional',   15,  170, 'au_clair_de_la_lune',        15, 1),  --  64.0 s, 1.38 taps/s, peak 1.6
    (  5, 'When the Saints',                   'Traditional',   16,  180, 'when_the_saints',            16, 1),  --  76.4 s, 1.31 taps/s, peak 1.8
    ( 11, 'Brahms'' Lullaby',                  'Brahms',        17,  190, 'lullaby',                    17, 1),  --  76.8 s, 1.33 taps/s, peak 1.8
    (  4, 'Mary Had a Little Lamb',            'Traditional',   18,  200, 'mary_had_a_little_lamb',     18, 1),  --  57.6 s, 1.36 taps/s, peak 1.9
    ( 12, 'London Bridge',                     'Traditional',   19,  210, 'london_bridge',              19, 1),  --  51.2 s, 1.42 taps/s, peak 1.8
    ( 53, 'O Come, All Ye Faithful',           'Wade',          20,  220, 'o_come_all_ye_faithful',     20, 1),  --  85.9 s, 1.42 taps/s, peak 1.8
    ( 84, 'Good King Wenceslas',               'Traditional',   21,  230, 'good_king_wenceslas',        21, 1),  --  72.5 s, 1.46 taps/s, peak 1.8
    ( 77, 'New World Symphony (Finale)',       'Dvorak',        22,  240, 'new_world_finale',           22, 1),  --  76.8 s, 1.29 taps/s, peak 2.0
    ( 25, 'Greensleeves',                      'Traditional',   23,  250, 'greensleeves',               23, 2),  -- 102.9 s, 1.37 taps/s, peak 2.0
    (  6, 'Swan Lake',                         'Tchaikovsky',   24,  260, 'swan_lake',                  24, 2),  --  67.2 s, 1.42 taps/s, peak 2.1
    ( 88, 'Consolation No. 3',                 'Liszt',         25,  270, 'consolation_3',              25, 2),  --  73.2 s, 0.96 taps/s, peak 2.6
    ( 52, 'God Rest Ye Merry, Gentlemen',      'Traditional',   26,  280, 'god_rest_ye',                26, 2),  --  85.9 s, 1.56 taps/s, peak 2.0
    ( 15, 'Jingle Bells',                      'Pierpont',      27,  290, 'jingle_bells',               27, 2),  -- 102.4 s, 1.47 taps/s, peak 2.2
    ( 49, 'Jasmine Flower',                    'Traditional',   28,  300, 'jasmine_flower',             28, 2),  --  76.8 s, 1.58 taps/s, peak 2.2
    ( 14, 'Ode to Joy',                        'Beethoven',     29,  310, 'ode_to_joy',                 29, 2),  --  76.8 s, 1.62 taps/s, peak 2.2
    ( 89, 'Ave Maria',                         'Schubert',      30,  320, 'ave_maria',                  30, 2),  --  76.8 s, 1.24 taps/s, peak 2.6
    ( 70, 'March of the Wooden Soldiers',      'Tchaikovsky',   31,  330, 'wooden_soldiers',            31, 2),  --  76.8 s, 1.64 taps/s, peak 2.2
    ( 16, 'Morning Mood',                      'Grieg',         32,  340, 'morning_mood',               32, 2),  --  60.0 s, 1.82 taps/s, peak 2.0
    ( 85, 'The Loreley',                       'Silcher',       33,  350, 'loreley',                    33, 2),  --  77.2 s, 1.68 taps/s, peak 2.2
    ( 17, 'Clementine',                        'Traditional',   34,  360, 'clementine',                 34, 2),  --  48.7 s, 1.85 taps/s, peak 2.2
    ( 71, 'Träumerei',                         'Schumann',      35,  370, 'traumerei',                  35, 2),  --  77.6 s, 1.57 taps/s, peak 2.6
    ( 13, 'Frère Jacques',                     'Traditional',   36,  380, 'frere_jacques',              36, 2),  --  62.4 s, 1.58 taps/s, peak 2.6
    ( 75, 'The Last Rose of Summer',           'Traditional',   37,  390, 'last_rose_of_summer',        37, 2),  --  87.2 s, 1.80 taps/s, peak 2.4
    ( 90, 'Wedding Day at Troldhaugen',        'Grieg',         38,  400, 'wedding_day',                38, 2),  --  63.2 s, 1.84 taps/s, peak 2.4
    ( 86, 'Old French Song',                   'Tchaikovsky',   39,  410, 'old_french_song',            39, 2),  --  51.6 s, 1.84 taps/s, peak 2.4
    (  9, 'Arirang',                           'Traditional',   40,  420, 'arirang',                    40, 2),  --  76.8 s, 1.64 taps/s, peak 2.6
    ( 59, 'This Old Man',                      'Traditional',   41,  430, 'this_old_man',               41, 2),  --  76.8 s, 1.72 taps/s, peak 2.6
    ( 58, 'Moonlight Sonata',                  'Beethoven',     42,  440, 'moonlight_sonata',           42, 2),  --  91.2 s, 1.73 taps/s, peak 2.6
    ( 50, 'Deck the Halls',                    'Traditional',   43,  450, 'deck_the_halls',             43, 2),  --  68.3 s, 2.00 taps/s, peak 2.5
    ( 48, 'Old MacDonald Had a Farm',          'Traditional',   44,  460, 'old_macdonald',              44, 2),  --  85.3 s, 1.70 taps/s, peak 2.8
    ( 19, 'The Blue Danube',                   'Strauss',       45,  470, 'blue_danube',                45, 2),  --  66.3 s, 2.14 taps/s, peak 2.4
    ( 81, 'Andante Grazioso (K. 331)',         'Mozart',        46,  480, 'andante_grazioso',           46, 2),  --  86.4 s, 1.95 taps/s, peak 2.6
    ( 60, 'Pop Goes the Weasel',               'Traditional',   47,  490, 'pop_goes_the_weasel',        47, 2),  --  76.8 s, 2.07 taps/s, peak 2.6
    ( 61, 'Itsy Bitsy Spider',                 'Traditional',   48,  500, 'itsy_bitsy_spider',          48, 2),  --  72.3 s, 2.08 taps/s, peak 2.6
    ( 51, 'Joy to the World',                  'Mason',         49,  510, 'joy_to_the_world',           49, 2),  --  60.8 s, 1.88 taps/s, peak 2.8
    ( 20, 'Row, Row, Row Your Boat',           'Traditional',   50,  520, 'row_your_boat',              50, 2),  --  61.2 s, 1.81 taps/s, peak 3.0
    ( 80, 'Thunder and Lightning Polka',       'Strauss',       51,  530, 'thunder_and_lightning',      51, 2),  -- 120.0 s, 1.84 taps/s, peak 3.0
    ( 87, 'Bethena',                           'Joplin',        52,  540, 'bethena',                    52, 2),  --  51.2 s, 2.09 taps/s, peak 2.8
    ( 72, 'Nocturne Op. 9 No. 2',              'Chopin',        53,  550, 'nocturne_op9_2',             53, 3),  -- 102.9 s, 1.31 taps/s, peak 3.6
    ( 27, 'Symphony No. 40',                   'Mozart',        54,  560, 'symphony_40',                54, 3),  --  68.8 s, 2.34 taps/s, peak 2.6
    ( 23, 'We Wish You a Merry Christmas',     'Traditional',   55,  570, 'we_wish_you',                55, 3),  --  51.7 s, 2.17 taps/s, peak 2.8
    ( 79, 'Brindisi (La Traviata)',            'Verdi',         56,  580, 'brindisi',                   56, 3),  --  54.4 s, 2.12 taps/s, peak 3.0
    ( 22, 'Minuet in G',                       'Bach',          57,  590, 'minuet_in_g',                57, 3),  -- 115.2 s, 2.19 taps/s, peak 3.0
    ( 69, 'The Stars and Stripes Forever',     'Sousa',         58,  600, 'stars_and_stripes',          58, 3),  --  84.8 s, 1.83 taps/s, peak 3.4
    ( 93, 'Arabesque (Burgmüller)',            'Burgmuller',    59,  610, 'arabesque',                  59, 3),  --  46.4 s, 2.20 taps/s, peak 3.4
    ( 30, 'The Entertainer',                   'Joplin',        60,  620, 'the_entertainer',            60, 3),  --  68.8 s, 2.24 taps/s, peak 3.4
    ( 54, 'Eine kleine Nachtmusik',            'Mozart',        61,  630, 'eine_kleine_nachtmusik',     61, 3),  --  74.7 s, 2.26 taps/s, peak 3.4
    ( 45, 'Alouette',                          'Traditional',   62,  640, 'alouette',                   62, 3),  --  50.4 s, 2.64 taps/s, peak 3.0
    ( 41, 'Drunken Sailor',                    'Traditional',   63,  650, 'drunken_sailor',             63, 3),  --  51.2 s, 2.33 taps/s, peak 3.4
    ( 55, 'Spring (The Four Seasons)',         'Vivaldi',       64,  660, 'spring',                     64, 3),  --  54.8 s, 2.34 taps/s, peak 3.4
    ( 26, 'Hall of the Mountain King',         'Grieg',         65,  670, 'mountain_king',              65, 3),  --  79.2 s, 2.54 taps/s, peak 3.2
    ( 33, 'Prelude in C',                      'Bach',          66,  680, 'prelude_in_c',               66, 3),  --  85.3 s, 2.71 taps/s, peak 3.0
    ( 62, 'Surprise Symphony',                 'Haydn',         67,  690, 'surprise_symphony',          67, 3),  --  48.0 s, 2.77 taps/s, peak 3.0
    ( 21, 'Canon in D',                        'Pachelbel',     68,  700, 'canon_in_d',                 68, 3),  --  55.5 s, 2.04 taps/s, peak 3.8
    ( 38, 'Korobeiniki',                       'Traditional',   69,  710, 'korobeiniki',                69, 3),  --  51.2 s, 2.45 taps/s, peak 3.4
    ( 82, 'Moment Musical No. 3',              'Schubert',      70,  720, 'moment_musical_3',           70, 3),  -- 121.6 s, 2.46 taps/s, peak 3.4
    ( 29, 'Oh! Susanna',                       'Foster',        71,  730, 'oh_susanna',                 71, 3),  --  63.0 s, 2.67 taps/s, peak 3.2
    ( 56, 'Jesu, Joy of Man''s Desiring',      'Bach',          72,  740, 'jesu_joy',                   72, 4),  --  48.0 s, 2.92 taps/s, peak 3.0
    ( 78, 'Solace',                            'Joplin',        73,  750, 'solace',                     73, 4),  --  76.8 s, 2.59 taps/s, peak 3.4
    ( 43, 'La Cucaracha',                      'Traditional',   74,  760, 'la_cucaracha',               74, 4),  --  51.0 s, 2.67 taps/s, peak 3.5
    ( 32, 'Can-Can',                           'Offenbach',     75,  770, 'can_can',                    75, 4),  --  68.3 s, 2.76 taps/s, peak 3.4
    ( 24, 'William Tell Overture',             'Rossini',       76,  780, 'william_tell',               76, 4),  --  51.2 s, 2.97 taps/s, peak 3.6
    ( 31, 'Für Elise',                         'Beethoven',     77,  790, 'fur_elise',                  77, 4),  --  70.9 s, 2.79 taps/s, peak 3.8
    ( 28, 'Turkish March',                     'Mozart',        78,  800, 'turkish_march',              78, 4),  --  77.6 s, 2.84 taps/s, peak 3.8
    ( 18, 'Yankee Doodle',                     'Traditional',   79,  810, 'yankee_doodle',              79, 4),  --  51.2 s, 3.21 taps/s, peak 3.5
    ( 65, 'Minute Waltz',                      'Chopin',        80,  820, 'minute_waltz',               80, 4),  --  64.8 s, 3.15 taps/s, peak 3.8
    ( 64, 'Maple Leaf Rag',                    'Joplin',        81,  830, 'maple_leaf_rag',             81, 4),  --  52.6 s, 3.22 taps/s, peak 3.8
    ( 73, 'Carmen Prelude',                    'Bizet',         82,  840, 'carmen_prelude',             82, 4),  -- 104.0 s, 2.47 taps/s, peak 4.8
    ( 92, 'The Easy Winners',                  'Joplin',        83,  850, 'easy_winners',               83, 4),  --  57.6 s, 3.25 taps/s, peak 4.2
    ( 35, 'Sonata Facile',                     'Mozart',        84,  860, 'sonata_facile',              84, 4),  --  54.4 s, 2.45 taps/s, peak 5.0
    ( 68, 'Toccata in D minor',                'Bach',          85,  870, 'toccata_in_d_minor',         85, 4),  --  52.8 s, 2.88 taps/s, peak 5.0
    ( 74, 'Tambourin',                         'Rameau',        86,  880, 'tambourin',                  86, 5),  -- 100.0 s, 3.13 taps/s, peak 5.0
    ( 42, 'Camptown Races',                    'Foster',        87,  890, 'camptown_races',             87, 5),  --  51.2 s, 3.75 taps/s, peak 4.4
    ( 40, 'Chopsticks',                        'Allen',         88,  900, 'chopsticks',                 88, 5),  --  57.6 s, 3.99 taps/s, peak 4.2
    ( 66, 'Symphony No. 5',                    'Beethoven',     89,  910, 'symphony_5',                 89, 5),  --  47.0 s, 3.37 taps/s, peak 5.0
    ( 36, 'Invention No. 1',                   'Bach',          90,  920, 'invention_1',                90, 5),  --  70.2 s, 3.38 taps/s, peak 5.0
    ( 91, 'Sonatina Op. 36 No. 1',             'Clementi',      91,  930, 'sonatina_op36_1',            91, 5),  --  60.8 s, 3.65 taps/s, peak 5.0
    ( 39, 'Prelude in C Minor',                'Bach',          92,  940, 'prelude_in_c_minor',         92, 5),  --  51.2 s, 4.71 taps/s, peak 5.0
    ( 34, 'Flight of the Bumblebee',           'Rimsky-Korsakov',  93,  950, 'bumblebee',                  93, 5),  --  78.4 s, 4.80 taps/s, peak 5.0
    ( 37, 'The Irish Washerwoman',             'Traditional',   94,  960, 'irish_washerwoman',          94, 5);  --  48.4 s, 4.90 taps/s, peak 5.0
