/*
 * Holds the SQL script that makes the session-temporary functions and hands it out unchanged. The
 * script defines overloads of pg_temp.jet_round and pg_temp.jet_text for numeric, real,
 * whole-number, text and timestamp arguments. It also defines the pattern helpers
 * pg_temp.jet_listed and pg_temp.jet_like_pattern, and the second calls the first for each
 * character. The real and whole-number overloads pass their work on to the numeric or float8
 * forms.
 */
#include "ServerJetFunctions.h"

namespace jet {

namespace {

constexpr const char* kFunctions = R"SQL(
CREATE FUNCTION pg_temp.jet_round(v numeric, p int4) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE s numeric;
BEGIN
    IF p < 0 THEN
        RAISE EXCEPTION 'negative places' USING ERRCODE = '22023';
    END IF;
    s := v * power(10::numeric, p);
    RETURN CASE WHEN abs(s - trunc(s)) = 0.5 THEN 2 * round(s / 2) ELSE round(s) END
        / power(10::numeric, p);
END $$;
CREATE FUNCTION pg_temp.jet_round(v float8, p int4) RETURNS float8
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT pg_temp.jet_round(v::numeric, p)::float8 $$;
CREATE FUNCTION pg_temp.jet_round(v int8, p int4) RETURNS int8
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v + pg_temp.jet_round(0::numeric, p)::int8 $$;
CREATE FUNCTION pg_temp.jet_round(v int4, p int4) RETURNS int4
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v + pg_temp.jet_round(0::numeric, p)::int4 $$;
CREATE FUNCTION pg_temp.jet_text(v float8) RETURNS text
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
CREATE FUNCTION pg_temp.jet_text(v numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT pg_temp.jet_text(v::float8) $$;
CREATE FUNCTION pg_temp.jet_text(v int8) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v::text $$;
CREATE FUNCTION pg_temp.jet_text(v text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE FUNCTION pg_temp.jet_text(v timestamp) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT to_char(v, 'YYYY/MM/DD')
    || CASE WHEN v::time <> '00:00:00' THEN to_char(v, ' FMHH24:MI:SS') ELSE '' END $$;
CREATE FUNCTION pg_temp.jet_listed(c text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE WHEN c ~ '[[:alnum:]]' OR c COLLATE "C" > '~' THEN c ELSE '\' || c END $$;
CREATE FUNCTION pg_temp.jet_like_pattern(p text) RETURNS text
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
                    list := list || pg_temp.jet_listed(c) || '-'
                        || pg_temp.jet_listed(substr(s, i + 2, 1));
                    i := i + 3;
                ELSE
                    list := list || pg_temp.jet_listed(c);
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
            pattern := pattern || pg_temp.jet_listed(c);
        END IF;
        i := i + 1;
    END LOOP;
    RETURN pattern;
END $$;
)SQL";

}  // namespace

// The same static script text is returned on every call; the session runs it right after
// connecting.
const char* serverJetFunctions() {
    return kFunctions;
}

}  // namespace jet
