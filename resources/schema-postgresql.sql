-- Tables of a database on a PostgreSQL server, the same as those of schema.sql (a
-- test compares the two). The programs never create or alter a table; this file is
-- run once by "create-database --server" when the server's database is made.
--
-- Names are unquoted, so the server folds them to lower case and finds them without
-- regard to case, as the programs expect. Column types: text strings (codes keep their
-- leading zeros), timestamp dates, currency amounts (exact numbers with four decimals
-- within the range of the runtime's Currency, as the file holds them), integer whole
-- numbers.

-- The tables live in the schema "morvik", the only schema besides the server's own that
-- the programs' connections search (search_path morvik, pg_catalog, pg_temp), so that
-- nothing made in another schema changes what a statement computes. The functions by
-- which statements compute as the file does live in "jet_functions", which no search
-- finds: statements call them by their full names. Every user may use both schemas; the
-- tables are reached as their own privileges say.
CREATE SCHEMA morvik;
CREATE SCHEMA jet_functions;
GRANT USAGE ON SCHEMA morvik, jet_functions TO PUBLIC;
SET LOCAL search_path = morvik, pg_catalog;

CREATE DOMAIN currency AS numeric(19,4)
    CHECK (VALUE BETWEEN -922337203685477.5808 AND 922337203685477.5807);

CREATE TABLE basic_tbl (
    Trade_figure integer,
    Unit_decimal integer,
    Sum_decimal integer,
    Class_flg integer,
    SeleUnit_flg integer,
    Print_type integer,
    tax currency,
    Basic_Qu_fig integer,
    Basic_Quantity currency,
    Picture_Flg integer
);

CREATE TABLE system_type (
    System_id text,
    System_type integer,
    premiere_flg integer,
    premiere_data text,
    Basic_flg integer
);

CREATE TABLE ClassifyMast_tbl (
    Classify_No text NOT NULL,
    Classify_Name text,
    PRIMARY KEY (Classify_No)
);

CREATE TABLE TradeMast_tbl (
    Classify_No text NOT NULL,
    Trade_No text NOT NULL,
    Trade_Name text,
    Unit_Price currency,
    Sales_Price currency,
    basic_Quantity currency,
    PRIMARY KEY (Classify_No, Trade_No)
);

CREATE TABLE Management_Tbl (
    Input_Date timestamp NOT NULL,
    Classify_No text NOT NULL,
    Trade_No text NOT NULL,
    Cost_Quantity currency,
    Unit_Price currency,
    Cost_Money currency,
    Sales_Quantity currency,
    Sales_Money currency,
    PRIMARY KEY (Input_Date, Classify_No, Trade_No)
);

CREATE TABLE FixDeta_tbl (
    FixDate timestamp NOT NULL,
    Classify_No text NOT NULL,
    Trade_No text NOT NULL,
    Classify_Name text,
    Trade_Name text,
    Unit_Price currency,
    Cost_Quantity currency,
    Cost_Money currency,
    Ｓale_Price currency,
    Sales_Quantity currency,
    Sales_Money currency,
    Fix_Quantity currency,
    Aver_Quantity currency,
    ClasRankRi integer,
    ClasRankMo integer,
    ClasRankQu integer,
    TradeRankRi integer,
    TradeRankMo integer,
    TradeRankQu integer,
    PRIMARY KEY (FixDate, Classify_No, Trade_No)
);

-- Functions by which statements compute amounts as the file does. An amount is in range
-- when its count of ten-thousandths is a 64-bit integer: the cast fails beyond it. A
-- product of amounts has up to eight decimals; its ten-thousandths are rounded half to
-- even.
CREATE FUNCTION jet_functions.amount_checked(v numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS 'SELECT (v * 10000)::pg_catalog.int8 * 0.0001';

CREATE FUNCTION jet_functions.amount_half_even(v numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS 'SELECT CASE WHEN pg_catalog.abs(v * 10000 - pg_catalog.trunc(v * 10000)) = 0.5
                     AND pg_catalog.mod(pg_catalog.trunc(v * 10000), 2) = 0
                THEN pg_catalog.trunc(v * 10000) ELSE pg_catalog.round(v * 10000) END
        * 0.0001';

-- A condition read as a value: -1 or 0.
CREATE FUNCTION jet_functions.jet_truth(b boolean) RETURNS int4
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS 'SELECT CASE WHEN b THEN -1 WHEN NOT b THEN 0 END';

-- An amount joined to a text: its own text.
CREATE FUNCTION jet_functions.amount_text(v numeric) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS 'SELECT pg_catalog.trim_scale(jet_functions.amount_half_even(v))::text';

-- Texts joined by "&": a Null side is an empty text, both Null give Null.
CREATE FUNCTION jet_functions.jet_concat(a text, b text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS 'SELECT CASE WHEN a IS NULL AND b IS NULL THEN NULL
                ELSE coalesce(a, '''') || coalesce(b, '''') END';

CREATE FUNCTION jet_functions.iif(c boolean, a anycompatible, b anycompatible)
    RETURNS anycompatible
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS 'SELECT CASE WHEN c THEN a ELSE b END';

CREATE FUNCTION jet_functions.instr(a text, b text) RETURNS int4
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS 'SELECT pg_catalog.strpos(a, b)';

-- The original engine's Round, its text of a number or a date joined by "&", and its LIKE
-- patterns:
--   jet_round(x, n): halves to the even neighbour (a real number on its fifteen
--       significant digits), a whole number left whole, fewer than no places refused.
--   jet_text(x): a number as "2", "0.3" or "1E+20", a date as "2024/09/06".
--   jet_like_pattern(p): a LIKE pattern with the original's wildcards (* ? # [list]
--       [!list]) as a SIMILAR TO pattern of lower-case letters; jet_listed(c) is one
--       character of it, escaped where SIMILAR TO would read it as a sign.
CREATE FUNCTION jet_functions.jet_round(v numeric, p int4) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE s numeric;
BEGIN
    IF p < 0 THEN
        RAISE EXCEPTION 'negative places' USING ERRCODE = '22023';
    END IF;
    IF scale(v) = 0 THEN
        RETURN v;  -- a whole number, left whole as the file leaves it
    END IF;
    s := v * power(10::numeric, p);
    RETURN CASE WHEN abs(s - trunc(s)) = 0.5 THEN 2 * round(s / 2) ELSE round(s) END
        / power(10::numeric, p);
END $$;

CREATE FUNCTION jet_functions.jet_round(v float8, p int4) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT jet_functions.jet_round(v::numeric, p)::float8 $$;

CREATE FUNCTION jet_functions.jet_round(v int8, p int4) RETURNS int8
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v + jet_functions.jet_round(0::numeric, p)::int8 $$;

CREATE FUNCTION jet_functions.jet_round(v int4, p int4) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v + jet_functions.jet_round(0::numeric, p)::int4 $$;

CREATE FUNCTION jet_functions.jet_text(v float8) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE
    WHEN n = 0 THEN '0'
    WHEN abs(n) >= 1e15 OR abs(n) < 0.0001 THEN
        trim_scale(CASE WHEN e < 0 THEN n * power(10::numeric, -e)
                        ELSE n / power(10::numeric, e) END)::text
        || CASE WHEN e < 0 THEN 'E-' ELSE 'E+' END
        || CASE WHEN abs(e) < 10 THEN '0' ELSE '' END || abs(e)::text
    ELSE trim_scale(n)::text END
FROM (SELECT n, CASE WHEN n = 0 THEN 0 ELSE floor(log(abs(n)))::int4 END AS e
      FROM (SELECT v::numeric AS n) AS number) AS parts $$;

CREATE FUNCTION jet_functions.jet_text(v numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT jet_functions.jet_text(v::float8) $$;

CREATE FUNCTION jet_functions.jet_text(v int8) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v::text $$;

CREATE FUNCTION jet_functions.jet_text(v text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;

CREATE FUNCTION jet_functions.jet_text(v timestamp) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT to_char(v, 'YYYY/MM/DD')
    || CASE WHEN v::time <> '00:00:00' THEN to_char(v, ' FMHH24:MI:SS') ELSE '' END $$;

CREATE FUNCTION jet_functions.jet_listed(c text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE WHEN c ~ '[[:alnum:]]' OR c COLLATE "C" > '~' THEN c ELSE '\' || c END $$;

CREATE FUNCTION jet_functions.jet_like_pattern(p text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    s text := lower(p);
    n int4 := length(s);
    i int4 := 1;
    c text;
    list text;
    pattern text := '';
BEGIN
    WHILE i <= n LOOP
        c := substr(s, i, 1);
        IF c = '*' THEN
            pattern := pattern || '%';
        ELSIF c = '?' THEN
            pattern := pattern || '_';
        ELSIF c = '#' THEN
            pattern := pattern || '[0-9]';
        ELSIF c = '[' THEN
            i := i + 1;
            list := '';
            IF substr(s, i, 1) = '!' THEN
                list := '^';
                i := i + 1;
            END IF;
            WHILE i <= n AND substr(s, i, 1) <> ']' LOOP
                c := substr(s, i, 1);
                IF i + 2 <= n AND substr(s, i + 1, 1) = '-' AND substr(s, i + 2, 1) <> ']' THEN
                    IF substr(s, i + 2, 1) COLLATE "C" < c COLLATE "C" THEN
                        RAISE EXCEPTION 'invalid pattern' USING ERRCODE = '2201B';
                    END IF;
                    list := list || jet_functions.jet_listed(c) || '-'
                        || jet_functions.jet_listed(substr(s, i + 2, 1));
                    i := i + 3;
                ELSE
                    list := list || jet_functions.jet_listed(c);
                    i := i + 1;
                END IF;
            END LOOP;
            IF i > n THEN
                RAISE EXCEPTION 'invalid pattern' USING ERRCODE = '2201B';
            END IF;
            -- "[]" stands for nothing, "[!]" for any one character
            IF list = '^' THEN
                pattern := pattern || '_';
            ELSIF list <> '' THEN
                pattern := pattern || '[' || list || ']';
            END IF;
        ELSE
            pattern := pattern || jet_functions.jet_listed(c);
        END IF;
        i := i + 1;
    END LOOP;
    RETURN pattern;
END $$;

-- Settings before the first setup, as in schema.sql.
INSERT INTO basic_tbl (Trade_figure, Unit_decimal, Sum_decimal, Class_flg, SeleUnit_flg,
                       Print_type, tax, Basic_Qu_fig, Basic_Quantity, Picture_Flg)
    VALUES (0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO system_type (System_id, System_type, premiere_flg, premiere_data, Basic_flg)
    VALUES ('NEO000001', 0, 0, '', 0);
